// Counts a program's X round trips per frame, loaded with LD_PRELOAD: every wait for a reply
// (libxcb's xcb_wait_for_reply and xcb_wait_for_reply64, which Xlib and the GL driver both end in)
// between two buffer swaps, named by the Xlib call that asked (or the library that asked xcb
// itself). The swap's own waits are counted apart. One line per frame goes to the file named by
// ROUND_TRIPS_LOG:
//   frame N: K between swaps, S in the swap; XQueryKeymap from reefward 1, XGetGeometry from libGLX_mesa.so.0 1
// Xlib may wait on the same request more than once (its reply, then whatever followed it): a
// request counts once. A wait whose reply was already in still counts: this counts the requests
// the program stopped for, as its code asks them.
#include <dlfcn.h>
#include <execinfo.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

struct xcb_connection_t;
struct xcb_generic_error_t;
using GLXDrawable = unsigned long;
struct _XDisplay;
using Display = _XDisplay;

namespace {

enum { maxAskers = 16, askerNameLength = 64 };

struct Asker {
    char name[askerNameLength];
    int count;
};

FILE* logFile;
Asker askers[maxAskers];
int askerCount;
int betweenSwaps;
int inSwap;
int swapping;
long frames;
thread_local int waiting;
// The request last counted, so that waiting on it again is not another round trip.
const xcb_connection_t* lastConnection;
uint64_t lastRequest;

const char* baseName(const char* path)
{
    const char* slash = strrchr(path, '/');
    return slash ? slash + 1 : path;
}

// The outermost Xlib function on the stack above the wait and the object that called it, as
// "XQueryKeymap from reefward"; or the object that asked xcb itself.
void nameAsker(char* name)
{
    void* stack[48];
    const int depth = backtrace(stack, 48);
    const char* outermostXlib = nullptr;
    const char* caller = "?";
    for (int i = 1; i < depth; ++i) {
        Dl_info info;
        if (!dladdr(stack[i], &info) || info.dli_fname == nullptr) break;
        const char* object = baseName(info.dli_fname);
        if (strncmp(object, "libxcb", 6) == 0 || strstr(object, "round_trips") != nullptr) continue;
        if (strncmp(object, "libX11.so", 9) == 0) {
            if (info.dli_sname != nullptr) outermostXlib = info.dli_sname;
            continue;
        }
        caller = object;
        break;
    }
    if (outermostXlib != nullptr)
        snprintf(name, askerNameLength, "%s from %s", outermostXlib, caller);
    else
        snprintf(name, askerNameLength, "%s", caller);
}

void countWait(const xcb_connection_t* connection, uint64_t request)
{
    if (connection == lastConnection && request == lastRequest) return;
    lastConnection = connection;
    lastRequest = request;
    if (swapping) {
        ++inSwap;
        return;
    }
    ++betweenSwaps;
    char name[askerNameLength];
    nameAsker(name);
    for (int i = 0; i < askerCount; ++i) {
        if (strcmp(askers[i].name, name) == 0) {
            ++askers[i].count;
            return;
        }
    }
    if (askerCount < maxAskers) {
        snprintf(askers[askerCount].name, askerNameLength, "%s", name);
        askers[askerCount++].count = 1;
    }
}

void endFrame()
{
    if (logFile == nullptr) return;
    fprintf(logFile, "frame %ld: %d between swaps, %d in the swap;", ++frames, betweenSwaps, inSwap);
    for (int i = 0; i < askerCount; ++i) fprintf(logFile, "%s %s %d", i ? "," : "", askers[i].name, askers[i].count);
    fputc('\n', logFile);
    fflush(logFile);
    betweenSwaps = inSwap = askerCount = 0;
}

__attribute__((constructor)) void openLog()
{
    const char* path = getenv("ROUND_TRIPS_LOG");
    if (path != nullptr) logFile = fopen(path, "w");
    void* warm[1];
    backtrace(warm, 1);  // loads the unwinder now, not inside the first wait
}

// One wait for a reply, counted unless it is inside another (libxcb's own calls between its entries).
template <typename Sequence>
void* countedWait(const char* name, xcb_connection_t* c, Sequence request, xcb_generic_error_t** e)
{
    using Real = void* (*)(xcb_connection_t*, Sequence, xcb_generic_error_t**);
    static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, name));
    if (!waiting) countWait(c, request);
    ++waiting;
    void* reply = real(c, request, e);
    --waiting;
    return reply;
}
}  // namespace

extern "C" {
void* xcb_wait_for_reply(xcb_connection_t* c, unsigned int request, xcb_generic_error_t** e)
{
    return countedWait("xcb_wait_for_reply", c, request, e);
}

void* xcb_wait_for_reply64(xcb_connection_t* c, uint64_t request, xcb_generic_error_t** e)
{
    return countedWait("xcb_wait_for_reply64", c, request, e);
}

void glXSwapBuffers(Display* display, GLXDrawable drawable)
{
    using Real = void (*)(Display*, GLXDrawable);
    static Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
    swapping = 1;
    real(display, drawable);
    swapping = 0;
    endFrame();
}
}  // extern "C"

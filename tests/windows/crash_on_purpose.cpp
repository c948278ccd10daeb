// Crashes at once, on purpose: tests/windows/test_crash.py runs it to see a crash in the tests' wine
// prefix end its program with wine's report instead of waiting in the crash dialog.
#include <cstdio>

int main()
{
    std::puts("crashing on purpose");
    std::fflush(stdout);
    // Volatile both: the compiler can neither drop the write nor make it a trap of its own.
    volatile int* volatile nowhere = nullptr;
    *nowhere = 1;
    return 0;
}

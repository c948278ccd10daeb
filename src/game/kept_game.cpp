// Writing the game in progress and the bests as text, and reading them back with every count,
// number and line checked, so a damaged, cut short, foreign or hostile file is refused, not played.
#include "game/kept_game.h"

#include "platform/bounded_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {
// The trailing space belongs to the heading: the format number is written straight after it, and
// openEnvelope takes whatever follows up to the line's end as that number.
const char* const keptGameHeading = "reefward kept game ";
const char* const bestsHeading = "reefward bests ";
const char* const checkWord = "check ";
// No line the game writes comes near this; a longer one is not ours.
constexpr std::size_t longestLine = 400;
// Places, heights and times far beyond anything a game reaches, so no number from a file can
// overflow what is done with it.
constexpr double farthest = 1.0e6;
// Tied to the limit on bubbles, so raising mostKeptBubbles raises the height a file may give as
// well.
constexpr float highestBubble = static_cast<float>(mostKeptBubbles);
constexpr int mostDrops = 100000000;
constexpr float longestSeconds = 1.0e9f;

// FNV-1a over the bytes: a changed or lost byte changes it.
std::uint64_t checkOf(const std::string& text, std::size_t length)
{
    // The byte is mixed in before the multiplication, which is the order FNV-1a asks for. The
    // unsigned product wraps at 64 bits, as the hash expects. Changing either constant or the
    // order would make every file already written fail its check.
    std::uint64_t hash = 14695981039346656037ull;
    for (std::size_t i = 0; i < length; ++i) {
        // Without the cast a byte above 0x7f would be sign-extended where char is signed, and the
        // same file would hash differently from one platform to another.
        hash ^= static_cast<unsigned char>(text[i]);
        hash *= 1099511628211ull;
    }
    return hash;
}

// Always sixteen lower-case digits, padded with zeros, so 255 becomes 00000000000000ff. The check
// is compared as text, so a shorter or upper-case form of the same number would not match. The
// seventeenth char holds the terminator.
std::string hexOf(std::uint64_t value)
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// Shortest text that reads back as the same value, whatever the C library's locale.
template <typename Number>
void put(std::string& out, Number value)
{
    // Room enough for the longest shortest-form double or 64-bit integer, so the result's error
    // code is not looked at. to_chars writes no terminator; end.ptr alone says where the text
    // stops.
    char text[40];
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, value);
    // Each value brings its own space in front, so a line has to start with a word and never ends
    // in a stray space, which the reader would take for one more, empty word.
    out.push_back(' ');
    out.append(text, end.ptr);
}

// Only opens a line: the values follow through put, and endLine closes it.
void putLine(std::string& out, const char* word) { out += word; }
void endLine(std::string& out) { out.push_back('\n'); }

// These spellings are part of the file format: Lines::rules compares against the same two words.
const char* ruleName(NewBubbleColour rule) { return rule == NewBubbleColour::any ? "any" : "on-pyramid"; }

// Shared by the kept game and the bests; Lines::rules reads the two words back in this order.
void putRules(std::string& out, const GameRules& rules)
{
    put(out, rules.bubbleColours);
    out += ' ';
    out += ruleName(rules.newBubbleColour);
}

// Reads the words of one line after another; the first thing wrong is kept as the refusal.
class Lines {
public:
    // Keeps a reference, not a copy, so the text must outlive the reader.
    explicit Lines(const std::string& text) : text_(text) {}

    const std::string& refusal() const { return refusal_; }
    // A non-empty refusal is the only mark of failure. Once it is set, the readers below give zero
    // or empty values and move no further, so callers can run through a whole body without testing
    // after each number.
    bool failed() const { return !refusal_.empty(); }
    void refuse(const std::string& why)
    {
        if (refusal_.empty()) refusal_ = "line " + std::to_string(lineNumber_) + ": " + why;
    }
    // A refusal of the whole, not of one line; an empty reason is none.
    void refuseWhole(const std::string& why)
    {
        if (refusal_.empty()) refusal_ = why;
    }

    // The next line must begin with this word; its other words are read by the readers below.
    bool begin(const char* word)
    {
        if (failed()) return false;
        if (at_ >= text_.size()) {
            refusal_ = "cut short before '" + std::string(word) + "'";
            return false;
        }
        // Relies on the text ending in a newline, which openEnvelope makes sure of for the body.
        // With no newline to find, end + 1 would wrap to 0 and reading would start over from the
        // top.
        const std::size_t end = text_.find('\n', at_);
        line_ = text_.substr(at_, end - at_);
        at_ = end + 1;
        ++lineNumber_;
        word_ = 0;
        words_.clear();
        std::size_t start = 0;
        // Splits at every single space and keeps empty words: "b 1  2" gives "b", "1", "" and "2",
        // and the empty one is later refused as no number. The <= makes even an empty line give
        // one empty word, so words_[0] below always exists.
        while (start <= line_.size()) {
            const std::size_t space = std::min(line_.find(' ', start), line_.size());
            words_.push_back(line_.substr(start, space - start));
            start = space + 1;
        }
        if (words_[0] != word) {
            refuse("expected '" + std::string(word) + "'");
            return false;
        }
        // The line's own word is passed over; next starts with the first value.
        word_ = 1;
        return true;
    }

    // Every word of the line was read.
    void finish()
    {
        // Called after every line, also when begin failed, where it does nothing because the
        // refusal is already set.
        if (!failed() && word_ != words_.size()) refuse("more on the line than it holds");
    }

    bool atEnd() const { return at_ >= text_.size(); }

    // Reads the next word as a number within smallest and largest, both allowed. On any refusal it
    // returns zero, so the caller's field holds a harmless value until the whole reading is thrown
    // away.
    template <typename Number>
    Number number(const char* what, Number smallest, Number largest)
    {
        Number value{};
        const std::string word = next(what);
        if (failed()) return value;
        const char* const first = word.data();
        const char* const last = first + word.size();
        const std::from_chars_result read = std::from_chars(first, last, value);
        // The word must be used up to its last character: "12x" stops early and is refused, and so
        // is "+5", since from_chars takes no plus sign. A number too large for the type comes back
        // as an error, not as a clipped value.
        if (word.empty() || read.ec != std::errc() || read.ptr != last) {
            refuse(std::string(what) + " is not a number");
            return Number{};
        }
        // Not-a-number fails both comparisons, so it is refused here too.
        if (!(value >= smallest && value <= largest)) {
            refuse(std::string(what) + " is out of range");
            return Number{};
        }
        return value;
    }

    // Only 0 and 1 are taken. A failed read gives 0 and so false.
    bool flag(const char* what) { return number<int>(what, 0, 1) == 1; }

    GameRules rules()
    {
        GameRules rules;
        rules.bubbleColours = number<int>("the number of colours", 3, bubbleColourCount);
        // After an earlier failure this is empty and falls through to the refuse below, which
        // leaves the first refusal standing.
        const std::string rule = next("the new bubble's colour rule");
        if (rule == "any")
            rules.newBubbleColour = NewBubbleColour::any;
        else if (rule == "on-pyramid")
            rules.newBubbleColour = NewBubbleColour::onPyramid;
        else
            refuse("the new bubble's colour rule is not any or on-pyramid");
        return rules;
    }

private:
    // Hands out the words in order. An empty result may be a failure or a truly empty word, so
    // callers test failed() or check the word itself.
    std::string next(const char* what)
    {
        if (failed()) return "";
        if (word_ >= words_.size()) {
            refuse(std::string(what) + " is missing");
            return "";
        }
        return words_[word_++];
    }

    const std::string& text_;
    std::size_t at_ = 0;
    int lineNumber_ = 0;
    std::string line_;
    std::vector<std::string> words_;
    // Index of the next unread word in words_; finish compares it with the number of words to find
    // leftovers.
    std::size_t word_ = 0;
    std::string refusal_;
};

// What every kept file shares: a size within bounds, whole lines of sane length, its heading with a
// format this game knows, and a last line that checks every byte before it. Gives the body's text
// (the lines between) and the format, or the refusal.
struct Envelope {
    // Body and format are filled in only when every check has passed; an empty refusal is what
    // says so.
    std::string body;
    int format = 0;
    std::string refusal;
};

// The checks build on one another: size first, so nothing oversized is scanned, then the heading,
// the characters, the format and at last the check line. A newer format is reported before the
// ending is looked at, so such a file is called newer rather than damaged.
Envelope openEnvelope(const std::string& text, const char* heading, int newestFormat, const char* kind)
{
    Envelope envelope;
    if (text.size() > largestKeptFile) {
        envelope.refusal = "larger than any " + std::string(kind);
        return envelope;
    }
    const std::string headingText = heading;
    const std::size_t firstEnd = text.find('\n');
    // The heading holds no newline, so once it matches, firstEnd lies at or past its end and the
    // length of the version text below cannot go under zero.
    if (text.compare(0, headingText.size(), headingText) != 0 || firstEnd == std::string::npos ||
        firstEnd > longestLine) {
        envelope.refusal = "not a " + std::string(kind);
        return envelope;
    }
    // Only printable ASCII and newlines pass, so a tab or a carriage return is refused, and with
    // it a file whose line ends were converted. A line may hold 400 characters; the 401st, at
    // offset 400, is one too many.
    for (std::size_t at = 0, lineStart = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '\n') {
            lineStart = at + 1;
        } else if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e ||
                   at - lineStart >= longestLine) {
            envelope.refusal = "damaged: a line holds what no " + std::string(kind) + " has";
            return envelope;
        }
    }
    const std::string versionText = text.substr(headingText.size(), firstEnd - headingText.size());
    int format = 0;
    const std::from_chars_result read =
        std::from_chars(versionText.data(), versionText.data() + versionText.size(), format);
    // The number must fill the rest of the heading line: "1 " with a space after it is refused,
    // and so are 0 and negative numbers.
    if (versionText.empty() || read.ec != std::errc() || read.ptr != versionText.data() + versionText.size() ||
        format < 1) {
        envelope.refusal = "not a " + std::string(kind);
        return envelope;
    }
    if (format > newestFormat) {
        envelope.refusal = "a " + std::string(kind) + " of format " + versionText + ", newer than this game reads";
        return envelope;
    }
    if (text.back() != '\n') {
        envelope.refusal = "cut short: its last line is not whole";
        return envelope;
    }
    // The search starts before the final newline, so it finds the end of the line above. In
    // "a\ncheck x\n", ten bytes long, it starts at 8 and finds 1; the last line then starts at 2
    // and is 7 characters long, "check x".
    const std::size_t lastStart = text.rfind('\n', text.size() - 2) + 1;
    const std::string last = text.substr(lastStart, text.size() - 1 - lastStart);
    if (last.compare(0, std::string(checkWord).size(), checkWord) != 0) {
        envelope.refusal = "cut short: it does not end with its check";
        return envelope;
    }
    // Hashes everything before the check line, the heading and the last newline included, which is
    // the same stretch withCheckLine hashed when writing.
    if (last.substr(std::string(checkWord).size()) != hexOf(checkOf(text, lastStart))) {
        envelope.refusal = "damaged: its check does not match what it holds";
        return envelope;
    }
    // Runs from after the heading's newline up to the check line, so it is either empty or ends in
    // a newline, as Lines::begin needs.
    envelope.body = text.substr(firstEnd + 1, lastStart - firstEnd - 1);
    envelope.format = format;
    return envelope;
}

// The entry the pyramid's build puts at this index.
KeptBubble builtPlace(std::size_t index)
{
    // Counts the entries of the levels below the one being tried. Each level is a square one
    // bubble narrower than the last, raised by 0.5 and shifted by 0.5 in x and z.
    std::size_t first = 0;
    for (int level = 0; level < pyramidLevels; ++level) {
        const std::size_t side = static_cast<std::size_t>(pyramidLevels - level);
        if (index < first + side * side) {
            // Within a level z runs fastest. With a floor of side n, index n + 2 is row 1, place
            // 2, so (1, 0, 2); index n * n opens the next level at (0.5, 0.5, 0.5).
            const std::size_t inLevel = index - first;
            const float height = static_cast<float>(level) * 0.5f;
            KeptBubble place;
            place.x = static_cast<float>(inLevel / side) + height;
            place.y = height;
            place.z = static_cast<float>(inLevel % side) + height;
            return place;
        }
        first += side * side;
    }
    return {};
}

// The first format's body, read into game.
void readFormatOne(Lines& lines, KeptGame& game)
{
    // The lines come in the order keptGameText writes them. The rules must be first, because the
    // number of colours read here bounds the colour of the free bubble and of every bubble in the
    // list.
    if (lines.begin("rules")) game.rules = lines.rules();
    lines.finish();
    if (lines.begin("pyramid")) {
        game.standingLevels = lines.number<int>("the standing levels", 0, pyramidLevels);
        game.cleared = lines.flag("cleared");
        game.endSequence = lines.flag("the end sequence");
        // One past the last step is allowed: stepTrapdoor counts the angle up after its last step,
        // and that value is what marks the door as open.
        game.trapdoorAngle = lines.number<int>("the door's angle", 0, lastTrapdoorStep + 1);
        game.fishLeftCage = lines.flag("the fish's leaving");
    }
    lines.finish();
    if (lines.begin("caged-fish")) {
        game.fishX = lines.number<double>("the caged fish's x", -farthest, farthest);
        game.fishY = lines.number<double>("the caged fish's y", -farthest, farthest);
        game.fishZ = lines.number<double>("the caged fish's z", -farthest, farthest);
        game.fishSpin = lines.number<double>("the caged fish's turn", -farthest, farthest);
    }
    lines.finish();
    if (lines.begin("free")) {
        // Starts at 1, because colour 0 marks an empty place in the pyramid's list and is no
        // colour to carry.
        game.freeColour = lines.number<int>("the free bubble's colour", 1, game.rules.bubbleColours);
        game.freeX = lines.number<float>("the free bubble's x", -farthest, farthest);
        game.freeY = lines.number<float>("the free bubble's y", -farthest, farthest);
        game.freeZ = lines.number<float>("the free bubble's z", -farthest, farthest);
        // Zero is a proper value here: the drop that clears the pyramid leaves the free bubble
        // with no radius.
        game.freeRadius = lines.number<float>("the free bubble's radius", 0.0f, 0.5f);
        game.carried = lines.flag("carried");
    }
    lines.finish();
    if (lines.begin("camera")) {
        // Same order as keptGameText writes: eye, centre, up, then heading. Swapping two entries
        // would still read without a refusal but turn the view.
        float* const values[] = {&game.camera.eye.x,    &game.camera.eye.y,    &game.camera.eye.z,
                                 &game.camera.centre.x, &game.camera.centre.y, &game.camera.centre.z,
                                 &game.camera.up.x,     &game.camera.up.y,     &game.camera.up.z,
                                 &game.camera.heading};
        for (float* value : values) *value = lines.number<float>("the camera", -farthest, farthest);
    }
    lines.finish();
    if (lines.begin("session")) {
        game.drops = lines.number<int>("the drops", 0, mostDrops);
        game.seconds = lines.number<float>("the time", 0.0f, longestSeconds);
        // Bounded by the total just read, so the two reads cannot change places.
        game.playSeconds = lines.number<float>("the time of play", 0.0f, game.seconds);
    }
    lines.finish();
    std::size_t count = 0;
    if (lines.begin("bubbles"))
        count = lines.number<std::size_t>("the number of bubbles", pyramidBubbleCount, mostKeptBubbles);
    lines.finish();
    // Read one line at a time: the count only says when to stop, it reserves nothing.
    for (std::size_t i = 0; i < count && !lines.failed(); ++i) {
        KeptBubble bubble;
        if (lines.begin("b")) {
            bubble.colour = lines.number<int>("a bubble's colour", 0, game.rules.bubbleColours);
            bubble.x = lines.number<float>("a bubble's x", -0.5f, 9.5f);
            bubble.y = lines.number<float>("a bubble's height", 0.0f, highestBubble);
            bubble.z = lines.number<float>("a bubble's z", -0.5f, 9.5f);
        }
        lines.finish();
        // The first pyramidBubbleCount entries must stand exactly where the build puts them; later
        // ones only have to be in range. Comparing floats exactly works because built places are
        // multiples of 0.5, and put writes text that reads back as the same value.
        if (i < pyramidBubbleCount && !lines.failed()) {
            const KeptBubble built = builtPlace(i);
            if (bubble.x != built.x || bubble.y != built.y || bubble.z != built.z)
                lines.refuse("a bubble of the pyramid is not in its place");
        }
        game.bubbles.push_back(bubble);
    }
    if (!lines.failed() && !lines.atEnd()) lines.refuse("more lines than the bubbles it counts");
}

// Whether the parts agree with one another as a game leaves them.
std::string disagreement(const KeptGame& game)
{
    // Each number has passed its own range by now; this looks for combinations that contradict one
    // another. Colour 0 is an empty place, so any other colour in a cleared pyramid is a bubble
    // left standing.
    if (game.cleared) {
        for (const KeptBubble& bubble : game.bubbles)
            if (bubble.colour != 0) return "a cleared pyramid with a bubble left";
        if (!game.endSequence) return "a cleared pyramid without its end";
    } else if (game.endSequence || game.trapdoorAngle != 0 || game.fishLeftCage) {
        return "the end of a game that is not cleared";
    }
    // Only the distance across the floor counts, not the height. An eye 3 away in x and 4 in z is
    // 5 from the centre and passes; one straight above the centre is at 0 and is refused, however
    // high it is.
    const float dx = game.camera.centre.x - game.camera.eye.x;
    const float dz = game.camera.centre.z - game.camera.eye.z;
    const float reach = std::sqrt(dx * dx + dz * dz);
    if (!(reach > 0.1f && reach < 100.0f)) return "the camera's eye is not beside the fish";
    return "";
}

// The envelope opened, then its body read by readBody(lines, format, value); the first refusal wins.
template <typename Value, typename ReadBody>
Reading<Value> readKeptText(const std::string& text, const char* heading, int newestFormat, const char* kind,
                            ReadBody readBody)
{
    Reading<Value> reading;
    // Must stay alive as long as lines, which refers to its body.
    const Envelope envelope = openEnvelope(text, heading, newestFormat, kind);
    if (!envelope.refusal.empty()) {
        reading.refusal = envelope.refusal;
        return reading;
    }
    Lines lines(envelope.body);
    readBody(lines, envelope.format, reading.value);
    if (lines.failed()) {
        reading.refusal = lines.refusal();
        // Drops whatever was read before the fault, so a refused reading never hands out half a
        // game.
        reading.value = Value{};
        return reading;
    }
    reading.read = true;
    return reading;
}
}  // namespace

std::string withCheckLine(std::string text)
{
    // The right side is worked out before anything is appended, so the hash covers only the text
    // as it came in. That text must end in a newline, or the check would not stand on a line of
    // its own.
    text += checkWord + hexOf(checkOf(text, text.size()));
    endLine(text);
    return text;
}

bool KeptGame::operator==(const KeptGame& other) const
{
    // Order matters: two lists with the same bubbles in a different order are not equal.
    const auto sameBubbles = [](const std::vector<KeptBubble>& a, const std::vector<KeptBubble>& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i].colour != b[i].colour || a[i].x != b[i].x || a[i].y != b[i].y || a[i].z != b[i].z) return false;
        return true;
    };
    const auto sameVector = [](const Vec3f& a, const Vec3f& b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
    // Values are compared exactly, with no tolerance; put's text keeps every bit of a number, so
    // an accepted game compares equal to the one written. A new field of KeptGame has to be added
    // here, in keptGameOf, in the writer and in the reader.
    return rules == other.rules && sameBubbles(bubbles, other.bubbles) && standingLevels == other.standingLevels &&
           cleared == other.cleared && endSequence == other.endSequence && trapdoorAngle == other.trapdoorAngle &&
           fishX == other.fishX && fishY == other.fishY && fishZ == other.fishZ && fishSpin == other.fishSpin &&
           fishLeftCage == other.fishLeftCage && freeColour == other.freeColour && freeX == other.freeX &&
           freeY == other.freeY && freeZ == other.freeZ && freeRadius == other.freeRadius &&
           carried == other.carried && sameVector(camera.eye, other.camera.eye) &&
           sameVector(camera.centre, other.camera.centre) && sameVector(camera.up, other.camera.up) &&
           camera.heading == other.camera.heading && drops == other.drops && seconds == other.seconds &&
           playSeconds == other.playSeconds;
}

KeptGame keptGameOf(const Pyramid& standing, const CarryBubble& bubble, const Camera& view,
                    const GameSession& course)
{
    KeptGame game;
    game.rules = standing.rules;
    // Emptied places are copied too and the order is kept, since the reader checks the first
    // entries by their index.
    for (const Wavorin::PyramidBubble& entry : standing.bubbles)
        game.bubbles.push_back({entry.colour, entry.x, entry.y, entry.z});
    game.standingLevels = standing.standingLevels;
    game.cleared = standing.cleared;
    game.endSequence = standing.endSequence;
    game.trapdoorAngle = standing.trapdoorAngle;
    game.fishX = standing.fishX;
    game.fishY = standing.fishY;
    game.fishZ = standing.fishZ;
    game.fishSpin = standing.fishSpin;
    game.fishLeftCage = standing.fishLeftCage;
    game.freeColour = bubble.colour;
    game.freeX = bubble.x;
    game.freeY = bubble.y;
    game.freeZ = bubble.z;
    game.freeRadius = bubble.radius;
    game.carried = bubble.carried;
    game.camera = view;
    game.drops = course.drops;
    game.seconds = course.seconds;
    game.playSeconds = course.playSeconds;
    return game;
}

// Writes the lines readFormatOne reads, in the same order and with the same words. A change of
// layout needs a new format number and a reader of its own, or files written earlier would be
// refused or misread.
std::string keptGameText(const KeptGame& game)
{
    std::string out = keptGameHeading + std::to_string(keptGameFormat) + "\n";
    putLine(out, "rules");
    putRules(out, game.rules);
    endLine(out);
    putLine(out, "pyramid");
    put(out, game.standingLevels);
    // Flags go out as 0 or 1, which is what Lines::flag accepts; to_chars takes no bool.
    put(out, static_cast<int>(game.cleared));
    put(out, static_cast<int>(game.endSequence));
    put(out, game.trapdoorAngle);
    put(out, static_cast<int>(game.fishLeftCage));
    endLine(out);
    putLine(out, "caged-fish");
    for (double value : {game.fishX, game.fishY, game.fishZ, game.fishSpin}) put(out, value);
    endLine(out);
    putLine(out, "free");
    put(out, game.freeColour);
    for (float value : {game.freeX, game.freeY, game.freeZ, game.freeRadius}) put(out, value);
    put(out, static_cast<int>(game.carried));
    endLine(out);
    putLine(out, "camera");
    const Camera& c = game.camera;
    for (float value : {c.eye.x, c.eye.y, c.eye.z, c.centre.x, c.centre.y, c.centre.z, c.up.x, c.up.y, c.up.z, c.heading})
        put(out, value);
    endLine(out);
    putLine(out, "session");
    put(out, game.drops);
    put(out, game.seconds);
    put(out, game.playSeconds);
    endLine(out);
    putLine(out, "bubbles");
    // The count goes before the bubbles because the reader stops by it and refuses any line
    // beyond.
    put(out, game.bubbles.size());
    endLine(out);
    for (const KeptBubble& bubble : game.bubbles) {
        putLine(out, "b");
        put(out, bubble.colour);
        put(out, bubble.x);
        put(out, bubble.y);
        put(out, bubble.z);
        endLine(out);
    }
    return withCheckLine(out);
}

Reading<KeptGame> readKeptGameText(const std::string& text)
{
    return readKeptText<KeptGame>(text, keptGameHeading, keptGameFormat, "kept game",
                                  [](Lines& lines, int format, KeptGame& game) {
                                      // One reader per format this game knows; a later one adds its case.
                                      switch (format) {
                                      case 1: readFormatOne(lines, game); break;
                                      default: lines.refuse("a format this game does not know"); break;
                                      }
                                      // The parts are compared only when every line was read,
                                      // since after a failure the remaining fields hold defaults
                                      // that would seem to disagree.
                                      if (!lines.failed()) lines.refuseWhole(disagreement(game));
                                  });
}

// Gives a pointer into the list, good only until the list changes, or null when these rules have
// no best yet.
const Best* bestFor(const Bests& bests, const GameRules& rules)
{
    for (const Best& best : bests)
        if (best.rules == rules) return &best;
    return nullptr;
}

// Drops and time are judged apart, so a best may join two different games. With 40 drops and 300
// seconds standing, a win of 35 drops in 320 seconds leaves 35 and 300 and reports only the drops
// as beaten. Equalling a best does not beat it.
BestsBeaten countWin(Bests& bests, const GameRules& rules, int drops, float seconds)
{
    for (Best& best : bests) {
        if (best.rules != rules) continue;
        BestsBeaten beaten;
        beaten.drops = drops < best.fewestDrops;
        beaten.time = seconds < best.shortestSeconds;
        if (beaten.drops) best.fewestDrops = drops;
        if (beaten.time) best.shortestSeconds = seconds;
        return beaten;
    }
    // The first win under these rules sets both bests, so both count as beaten.
    bests.push_back({rules, drops, seconds});
    return {true, true};
}

// One line for each set of rules. An empty list still gives a whole file, heading and check line,
// which reads back as no bests.
std::string bestsText(const Bests& bests)
{
    std::string out = bestsHeading + std::to_string(bestsFormat) + "\n";
    for (const Best& best : bests) {
        putLine(out, "best");
        putRules(out, best.rules);
        put(out, best.fewestDrops);
        put(out, best.shortestSeconds);
        endLine(out);
    }
    return withCheckLine(out);
}

Reading<Bests> readBestsText(const std::string& text)
{
    return readKeptText<Bests>(text, bestsHeading, bestsFormat, "bests file", [](Lines& lines, int, Bests& bests) {
        while (!lines.failed() && !lines.atEnd()) {
            Best best;
            if (lines.begin("best")) {
                best.rules = lines.rules();
                best.fewestDrops = lines.number<int>("the fewest drops", 1, mostDrops);
                best.shortestSeconds = lines.number<float>("the shortest time", 0.0f, longestSeconds);
            }
            lines.finish();
            // Each set of rules once: that also bounds the lines read.
            if (!lines.failed() && bestFor(bests, best.rules) != nullptr) lines.refuse("a second best for the same rules");
            // Added only after the test for a second entry; the other way round each best would
            // find itself in the list and be refused.
            if (!lines.failed()) bests.push_back(best);
        }
    });
}

// False for any outcome but a full read, and text is then left as it was. What the bytes hold is
// not looked at here; that is for readKeptGameText and readBestsText.
bool readKeptFile(const std::string& path, std::size_t largest, std::string& text)
{
    BoundedFile file = readBoundedFile(path, largest);
    if (file.status != FileReadStatus::read) return false;
    text = std::move(file.bytes);
    return true;
}

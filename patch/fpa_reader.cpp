#include "patch/fpa_reader.h"

#include "checksum/checksum.h"
#include "fileio/sorting.h"
#include "patch/patch_errors.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace tw::fpa
{
namespace
{

int hexValue(uint8_t c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

bool isSpace(uint8_t c)
{
    return c == ' ' || c == '\t';
}

bool sameText(const std::string& a, const char* b)
{
    const size_t n = std::strlen(b);
    if (a.size() != n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

std::string trimmed(const std::string& text)
{
    size_t from = 0;
    size_t to = text.size();
    while (from < to && isSpace(uint8_t(text[from])))
        ++from;
    while (to > from && isSpace(uint8_t(text[to - 1])))
        --to;
    return text.substr(from, to - from);
}

// One byte at a time, one line at a time: the reader keeps the state of the
// line it is in and nothing of the lines before but what Script holds.
class Reader
{
public:
    explicit Reader(std::string name)
        : name_(std::move(name))
    {
    }

    void take(uint8_t c, int64_t position)
    {
        if (pendingReturn_) {
            pendingReturn_ = false;
            if (c == '\n') {
                endLine();
                return;
            }
            // A carriage return that ends no line is a byte of the line.
            byte('\r', position - 1);
        }
        if (c == '\r') {
            pendingReturn_ = true;
            return;
        }
        if (c == '\n') {
            endLine();
            return;
        }
        byte(c, position);
    }

    Script finish()
    {
        if (pendingReturn_ || column_ > 0 || state_ != State::Start)
            endLine();
        script_.lineCount = line_ - 1;
        if (!inPatchCodeEver_)
            throw errors::script(name_, ScriptReason::NoPatchCode, script_.lineCount, 0);
        if (script_.lines.empty())
            throw errors::script(name_, ScriptReason::NoPatchLines, script_.lineCount, 0);
        refuseOverlaps();
        return std::move(script_);
    }

    Script& script() { return script_; }

private:
    enum class State {
        Start, // spaces before the first character
        Comment,
        Section, // after "["
        AfterSection, // after "]"
        Head, // a key's name or a patch line's offset
        Value, // a key's value
        Digits, // a patch line's hex
    };

    [[noreturn]] void refuse(ScriptReason reason, int64_t column, std::string detail = {}) const
    {
        throw errors::script(name_, reason, line_, column, std::move(detail));
    }

    void byte(uint8_t c, int64_t position)
    {
        ++column_;
        switch (state_) {
        case State::Start:
            start(c, position);
            return;
        case State::Comment:
            return;
        case State::Section:
            if (c == ']')
                state_ = State::AfterSection;
            else
                keep(c);
            return;
        case State::AfterSection:
            if (!isSpace(c))
                refuse(ScriptReason::NotUnderstood, column_);
            return;
        case State::Head:
            head(c, position);
            return;
        case State::Value:
            value(c, position);
            return;
        case State::Digits:
            digit(c, position);
            return;
        }
    }

    void start(uint8_t c, int64_t position)
    {
        if (isSpace(c))
            return;
        firstColumn_ = column_;
        text_.clear();
        cut_ = false;
        if (c == ';') {
            state_ = State::Comment;
            return;
        }
        if (c == '[') {
            state_ = State::Section;
            return;
        }
        state_ = State::Head;
        offset_ = 0;
        headIsHex_ = true;
        headSpaces_ = false;
        firstBad_ = 0;
        head(c, position);
    }

    void keep(uint8_t c)
    {
        if (text_.size() < keptValueLength)
            text_ += char(c);
        else
            cut_ = true;
    }

    // The offset of a patch line is known as it comes: a head that is all
    // hex digits (spaces after it aside) and ends in ":".
    void head(uint8_t c, int64_t position)
    {
        if (c == '=') {
            startValue(position);
            return;
        }
        if (c == ':') {
            startDigits(position);
            return;
        }
        keep(c);
        const int v = hexValue(c);
        if (isSpace(c)) {
            if (!headSpaces_) {
                spaceColumn_ = column_;
                spaceByte_ = char(c);
            }
            headSpaces_ = true;
        } else if (v < 0 || headSpaces_) {
            // A space inside the offset is what is wrong there.
            if (headIsHex_) {
                firstBad_ = headSpaces_ && v >= 0 ? spaceColumn_ : column_;
                firstBadByte_ = headSpaces_ && v >= 0 ? spaceByte_ : char(c);
            }
            headIsHex_ = false;
        } else if (headIsHex_ && offset_ <= offsetLimit) {
            offset_ = offset_ * 16 + v;
        }
    }

    void startValue(int64_t position)
    {
        if (inPatchCode_)
            refuse(ScriptReason::NotUnderstood, firstColumn_);
        key_ = trimmed(text_);
        if (key_.empty())
            refuse(ScriptReason::NotUnderstood, firstColumn_);
        text_.clear();
        cut_ = false;
        valueAt_ = position + 1;
        valueStarted_ = false;
        state_ = State::Value;
    }

    void value(uint8_t c, int64_t position)
    {
        if (!valueStarted_) {
            if (isSpace(c)) {
                valueAt_ = position + 1;
                return;
            }
            valueStarted_ = true;
        }
        keep(c);
    }

    void startDigits(int64_t position)
    {
        if (!headIsHex_ || trimmed(text_).empty()) {
            if (inPatchCode_ && firstBad_ > 0)
                refuse(ScriptReason::NotHex, firstBad_, std::string(1, firstBadByte_));
            refuse(ScriptReason::NotUnderstood, firstColumn_);
        }
        if (!inPatchCode_)
            refuse(ScriptReason::OutsidePatchCode, firstColumn_);
        if (offset_ > offsetLimit)
            refuse(ScriptReason::PastOffsetLimit, firstColumn_);
        current_ = PatchLine {};
        current_.line = line_;
        current_.offsetColumn = firstColumn_;
        current_.offset = offset_;
        current_.digitsAt = position + 1;
        crc_ = checksum::Crc32 {};
        digits_ = 0;
        trailing_ = false;
        colonColumn_ = column_;
        state_ = State::Digits;
    }

    void digit(uint8_t c, int64_t position)
    {
        if (isSpace(c)) {
            if (digits_ == 0) {
                current_.digitsAt = position + 1;
            } else if (!trailing_) {
                trailing_ = true;
                trailingAt_ = { column_, char(c) };
            }
            return;
        }
        const int v = hexValue(c);
        // A space among the digits is what is wrong there.
        if (v >= 0 && trailing_)
            refuse(ScriptReason::NotHex, trailingAt_.first, std::string(1, trailingAt_.second));
        if (v < 0)
            refuse(ScriptReason::NotHex, column_, std::string(1, char(c)));
        if (digits_ % 2 == 0) {
            if (current_.offset + current_.length > offsetLimit)
                refuse(ScriptReason::PastOffsetLimit, column_);
            high_ = v;
        } else {
            const auto b = uint8_t(high_ * 16 + v);
            crc_.add({ &b, 1 });
            if (current_.length < int64_t(current_.first.size()))
                current_.first[size_t(current_.length)] = b;
            ++current_.length;
        }
        ++digits_;
        lastDigitColumn_ = column_;
    }

    void endLine()
    {
        switch (state_) {
        case State::Start:
        case State::Comment:
            break;
        case State::Section:
            refuse(ScriptReason::NotUnderstood, firstColumn_);
        case State::AfterSection:
            inPatchCode_ = sameText(trimmed(text_), "Patch_Code");
            inPatchCodeEver_ = inPatchCodeEver_ || inPatchCode_;
            break;
        case State::Head:
            if (inPatchCode_ && headIsHex_)
                refuse(ScriptReason::NotUnderstood, column_ + 1);
            refuse(ScriptReason::NotUnderstood, firstColumn_);
        case State::Value:
            endValue();
            break;
        case State::Digits:
            endDigits();
            break;
        }
        state_ = State::Start;
        column_ = 0;
        ++line_;
    }

    void endValue()
    {
        KeyValue kept { trimmed(text_), cut_, line_, valueAt_ };
        std::optional<KeyValue>* slot = nullptr;
        if (sameText(key_, "Firmware"))
            slot = &script_.firmware;
        else if (sameText(key_, "Description"))
            slot = &script_.description;
        else if (sameText(key_, "ApplyTo"))
            slot = &script_.applyTo;
        if (slot == nullptr)
            return; // a key no command reads: kept in the script, ignored here
        if (slot->has_value())
            refuse(ScriptReason::KeyTwice, firstColumn_, key_);
        *slot = std::move(kept);
    }

    void endDigits()
    {
        if (digits_ == 0)
            refuse(ScriptReason::NoBytes, colonColumn_ + 1);
        if (digits_ % 2 != 0)
            refuse(ScriptReason::OddDigits, lastDigitColumn_);
        current_.crc32 = crc_.value();
        script_.lines.push_back(current_);
    }

    // Two lines that write one byte: the later of them in the script is
    // named, with the earlier.
    void refuseOverlaps()
    {
        const std::vector<PatchLine>& lines = script_.lines;
        const std::vector<size_t> order
            = sortedOrder(lines.size(), [&](size_t a, size_t b) { return lines[a].offset < lines[b].offset; });
        for (size_t i = 1; i < order.size(); ++i) {
            const PatchLine& before = lines[order[i - 1]];
            const PatchLine& after = lines[order[i]];
            if (before.end() > after.offset) {
                const PatchLine& later = order[i] > order[i - 1] ? after : before;
                const PatchLine& earlier = order[i] > order[i - 1] ? before : after;
                throw errors::script(
                    name_, ScriptReason::SameByteTwice, later.line, later.offsetColumn, std::to_string(earlier.line));
            }
        }
    }

    std::string name_;
    Script script_;
    State state_ = State::Start;
    int64_t line_ = 1;
    int64_t column_ = 0;
    bool pendingReturn_ = false;
    bool inPatchCode_ = false;
    bool inPatchCodeEver_ = false;
    int64_t firstColumn_ = 0;
    std::string text_; // the line's text so far, cut to keptValueLength
    bool cut_ = false;
    // The head of a line.
    int64_t offset_ = 0;
    bool headIsHex_ = true;
    bool headSpaces_ = false;
    int64_t firstBad_ = 0;
    // The byte at firstBad_, kept apart: it may lie past what text_ keeps.
    char firstBadByte_ = 0;
    // A key's value.
    std::string key_;
    int64_t valueAt_ = 0;
    bool valueStarted_ = false;
    // A patch line's digits.
    PatchLine current_;
    checksum::Crc32 crc_;
    int64_t digits_ = 0;
    int high_ = 0;
    bool trailing_ = false;
    int64_t colonColumn_ = 0;
    int64_t lastDigitColumn_ = 0;
    std::pair<int64_t, char> trailingAt_ { 0, ' ' }; // the first space after digits
    int64_t spaceColumn_ = 0; // the first space after an offset's digits
    char spaceByte_ = ' '; // and which space it is
};

constexpr std::array<uint8_t, 3> byteOrderMark { 0xEF, 0xBB, 0xBF };

} // namespace

bool isMalformed(ScriptReason reason)
{
    switch (reason) {
    case ScriptReason::OddDigits:
    case ScriptReason::NotHex:
    case ScriptReason::PastOffsetLimit:
    case ScriptReason::OutsidePatchCode:
    case ScriptReason::NoPatchCode:
    case ScriptReason::NoPatchLines:
    case ScriptReason::SameByteTwice:
    case ScriptReason::NoBytes:
    case ScriptReason::NotUnderstood:
    case ScriptReason::KeyTwice:
        return true;
    case ScriptReason::LinePastEnd:
    case ScriptReason::CoversMarker:
    case ScriptReason::OutsideColourAreas:
    case ScriptReason::FirmwareMismatch:
    case ScriptReason::NotForCg15:
        break;
    }
    return false;
}

namespace errors
{

Error script(const std::string& file, ScriptReason reason, int64_t line, int64_t column, std::string detail)
{
    return Error::raised(Error::Kind::Declined, reason, file, 0, { std::move(detail), line, column });
}

} // namespace errors

Source sourceOf(const InputFile& file)
{
    return [&file](int64_t at, std::span<uint8_t> into) -> size_t {
        const int64_t left = std::max<int64_t>(0, file.size() - at);
        const auto n = size_t(std::min<int64_t>(left, int64_t(into.size())));
        if (n > 0)
            file.readAt(at, into.first(n));
        return n;
    };
}

Source sourceOf(std::span<const uint8_t> bytes)
{
    return [bytes](int64_t at, std::span<uint8_t> into) -> size_t {
        if (at >= int64_t(bytes.size()))
            return 0;
        const size_t n = std::min(into.size(), bytes.size() - size_t(at));
        std::copy_n(bytes.begin() + at, n, into.begin());
        return n;
    };
}

Script read(const Source& source, const std::string& name)
{
    Reader reader(name);
    std::vector<uint8_t> block(lineBlock);
    int64_t at = 0;
    bool first = true;
    checksum::Crc32 crc;
    for (;;) {
        const size_t n = source(at, block);
        if (n == 0)
            break;
        crc.add(std::span(block).first(n));
        size_t i = 0;
        if (first && n >= byteOrderMark.size() && std::equal(byteOrderMark.begin(), byteOrderMark.end(), block.begin()))
            i = byteOrderMark.size();
        first = false;
        for (; i < n; ++i)
            reader.take(block[i], at + int64_t(i));
        at += int64_t(n);
    }
    Script script = reader.finish();
    script.size = at;
    script.crc32 = crc.value();
    return script;
}

void bytesIn(const Source& source, const PatchLine& line,
    const std::function<void(int64_t offsetInLine, std::span<const uint8_t> bytes)>& use)
{
    std::vector<uint8_t> digits(lineBlock * 2);
    std::vector<uint8_t> bytes(lineBlock);
    checksum::Crc32 crc;
    int64_t done = 0;
    while (done < line.length) {
        const auto count = size_t(std::min<int64_t>(line.length - done, int64_t(lineBlock)));
        const size_t got = source(line.digitsAt + 2 * done, std::span(digits).first(2 * count));
        // The script was read whole before: a shorter one changed since.
        if (got != 2 * count)
            throw Error::readFailed({}, 0);
        for (size_t i = 0; i < count; ++i) {
            const int high = hexValue(digits[2 * i]);
            const int low = hexValue(digits[2 * i + 1]);
            if (high < 0 || low < 0)
                throw patch::errors::scriptChanged();
            bytes[i] = uint8_t(high * 16 + low);
        }
        // Digits rewritten since the read give other bytes than those
        // checked: they are not used.
        crc.add(std::span(bytes).first(count));
        if (done + int64_t(count) == line.length && crc.value() != line.crc32)
            throw patch::errors::scriptChanged();
        use(done, std::span(bytes).first(count));
        done += int64_t(count);
    }
}

std::vector<uint8_t> bytesOf(const Source& source, const PatchLine& line)
{
    std::vector<uint8_t> out;
    out.reserve(size_t(line.length));
    bytesIn(source, line, [&](int64_t, std::span<const uint8_t> b) { out.insert(out.end(), b.begin(), b.end()); });
    return out;
}

} // namespace tw::fpa

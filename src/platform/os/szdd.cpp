#include "platform/os/szdd.h"

#include "platform/vb/error.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <vector>

namespace os {
namespace {

constexpr char signature[] = "SZDD\x88\xF0\x27\x33";
constexpr int signatureLength = 8;
constexpr int headerLength = 14;
constexpr int windowSize = 4096;
constexpr int windowMask = windowSize - 1;
// The expander writes its first byte here, so a match names its source by this offset.
constexpr int windowStart = windowSize - 16;
constexpr int minMatch = 3;
constexpr int maxMatch = 18;
// The most one byte of data can expand to: a two-byte match of the longest length.
constexpr int maxExpansion = maxMatch / 2;
// Kept below the window size so that a match never reads a place the same match overwrites.
constexpr int maxDistance = windowSize - maxMatch;
constexpr int hashBits = 15;
// Enough to find good matches in ledgers of many megabytes without a slow compression.
constexpr int maxCandidates = 128;

constexpr int errorAccess = 75;
constexpr int errorPastEnd = 62;

int hashAt(const unsigned char* p)
{
    return ((p[0] << 10) ^ (p[1] << 5) ^ p[2]) & ((1 << hashBits) - 1);
}

struct Match {
    int length = 0;
    int from = 0;
};

// The longest earlier occurrence of the bytes at `at`, found through the chains of equal hashes.
class MatchFinder {
public:
    explicit MatchFinder(const QByteArray& data)
        : data_(reinterpret_cast<const unsigned char*>(data.constData())), size_(int(data.size())),
          head_(std::size_t(1) << hashBits, -1), previous_(windowSize, -1)
    {
    }

    Match longest(int at) const
    {
        Match best;
        if (at + minMatch > size_) return best;
        const int limit = std::min(maxMatch, size_ - at);
        int candidate = head_[std::size_t(hashAt(data_ + at))];
        for (int tries = 0; candidate >= 0 && at - candidate <= maxDistance && tries < maxCandidates; ++tries) {
            int length = 0;
            while (length < limit && data_[candidate + length] == data_[at + length]) ++length;
            if (length > best.length) best = {length, candidate};
            if (length == limit) break;
            candidate = previous_[std::size_t(candidate & windowMask)];
        }
        return best.length >= minMatch ? best : Match{};
    }

    void insert(int at)
    {
        if (at + minMatch > size_) return;
        int& first = head_[std::size_t(hashAt(data_ + at))];
        previous_[std::size_t(at & windowMask)] = first;
        first = at;
    }

private:
    const unsigned char* data_;
    int size_;
    std::vector<int> head_;
    std::vector<int> previous_;
};

// Eight items after one control byte whose bits, lowest first, mark the literals.
class ItemWriter {
public:
    explicit ItemWriter(QByteArray& out) : out_(out) {}
    ~ItemWriter() { flush(); }
    ItemWriter(const ItemWriter&) = delete;
    ItemWriter& operator=(const ItemWriter&) = delete;

    void literal(char byte)
    {
        control_ |= char(1 << count_);
        items_.append(byte);
        next();
    }
    void match(int position, int length)
    {
        items_.append(char(position & 0xFF));
        items_.append(char(((position >> 4) & 0xF0) | (length - minMatch)));
        next();
    }
    void flush()
    {
        if (count_ == 0) return;
        out_.append(control_);
        out_.append(items_);
        control_ = 0;
        count_ = 0;
        items_.clear();
    }

private:
    void next()
    {
        if (++count_ == 8) flush();
    }
    QByteArray& out_;
    char control_ = 0;
    int count_ = 0;
    QByteArray items_;
};

void appendHeader(QByteArray& out, char lastCharacter, qsizetype length)
{
    out.append(signature, signatureLength);
    out.append('A');
    out.append(lastCharacter);
    std::array<char, 4> size{};
    qToLittleEndian(quint32(length), size.data());
    out.append(size.data(), 4);
}

}  // namespace

QByteArray szddCompress(const QByteArray& data, char lastCharacter)
{
    QByteArray out;
    out.reserve(headerLength + data.size() + data.size() / 8 + 1);
    appendHeader(out, lastCharacter, data.size());
    MatchFinder finder(data);
    ItemWriter items(out);
    const int size = int(data.size());
    for (int at = 0; at < size;) {
        const Match match = finder.longest(at);
        if (match.length == 0) {
            items.literal(data[at]);
            finder.insert(at++);
            continue;
        }
        items.match((windowStart + match.from) & windowMask, match.length);
        for (int end = at + match.length; at < end; ++at) finder.insert(at);
    }
    items.flush();
    return out;
}

QByteArray szddExpand(const QByteArray& packed)
{
    if (packed.size() < headerLength || !packed.startsWith(QByteArray(signature, signatureLength))
        || packed[signatureLength] != 'A')
        vb::raise(errorAccess, QStringLiteral("Tiedosto ei ole pakattu tiedosto"));
    const qsizetype length = qFromLittleEndian<quint32>(packed.constData() + 10);
    std::array<char, windowSize> window;
    window.fill(' ');
    int position = windowStart;
    QByteArray out;
    // The header's length is the file's word, not a size to allocate: no more is reserved than
    // the data could expand to.
    out.reserve(std::min(length, (packed.size() - headerLength) * maxExpansion));
    const auto put = [&](char byte) {
        out.append(byte);
        window[std::size_t(position)] = byte;
        position = (position + 1) & windowMask;
    };
    qsizetype in = headerLength;
    const qsizetype end = packed.size();
    while (in < end && out.size() < length) {
        const int control = static_cast<unsigned char>(packed[in++]);
        for (int bit = 0; bit < 8 && in < end && out.size() < length; ++bit) {
            if (control & (1 << bit)) {
                put(packed[in++]);
                continue;
            }
            if (in + 2 > end) vb::raise(errorPastEnd);
            const int low = static_cast<unsigned char>(packed[in++]);
            const int high = static_cast<unsigned char>(packed[in++]);
            int from = low | ((high & 0xF0) << 4);
            for (int n = (high & 0x0F) + minMatch; n > 0; --n) {
                put(window[std::size_t(from)]);
                from = (from + 1) & windowMask;
            }
        }
    }
    if (out.size() < length) vb::raise(errorPastEnd);
    out.truncate(length);
    return out;
}

}  // namespace os

#include "platform/os/szdd.h"
#include "support/testenv.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

QByteArray header(char lastCharacter, quint8 length)
{
    return QByteArray("SZDD\x88\xF0\x27\x33", 8) + 'A' + lastCharacter + char(length) + QByteArray(3, '\0');
}

QByteArray randomBytes(int size, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray bytes(size, '\0');
    for (char& byte : bytes) byte = char(random.bounded(256));
    return bytes;
}

// Text with repeats near and far, up to beyond the window.
QByteArray ledgerLikeText(int rows)
{
    QByteArray text;
    for (int i = 0; i < rows; ++i)
        text += "Lasku " + QByteArray::number(i * 7919 % 10007) + ";Myyja Oy;" + QByteArray::number(i % 97)
            + ",50;EUR\r\n";
    return text;
}

QString tool(const char* name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

}  // namespace

// The documented layout: the header, then a control byte whose low bit first marks a literal, and
// a match as the low byte of the window place, the high nibble of the place with the length less 3.
TEST(Szdd, WritesAndReadsTheDocumentedLayout)
{
    const QByteArray packed = os::szddCompress("aaaaaaaaaa", 'x');
    EXPECT_EQ(packed, header('x', 10) + QByteArray("\x01" "a" "\xF0\xF6", 4));
    EXPECT_EQ(os::szddExpand(packed), QByteArray("aaaaaaaaaa"));

    // The window starts full of blanks, and the first byte is written 16 places before its end.
    const QByteArray blanksThenLiteral = header('t', 4) + QByteArray("\x02\x00\x00" "b", 4);
    EXPECT_EQ(os::szddExpand(blanksThenLiteral), QByteArray("   b"));
    const QByteArray backToFirst = header('t', 6) + QByteArray("\x07" "xyz" "\xF0\xF0", 6);
    EXPECT_EQ(os::szddExpand(backToFirst), QByteArray("xyzxyz"));
}

TEST(Szdd, RoundTripsWhatEverItIsGiven)
{
    const QByteArray cases[] = {
        {}, "z", QByteArray(100000, '\0'), randomBytes(70000, 7), ledgerLikeText(3000),
        // A repeat that lies just within and just beyond the window's reach.
        randomBytes(4070, 1) + randomBytes(4070, 1).left(100) + randomBytes(5000, 2) + randomBytes(4070, 2).left(50),
    };
    for (const QByteArray& original : cases) {
        const QByteArray packed = os::szddCompress(original, 'o');
        EXPECT_EQ(os::szddExpand(packed), original) << "size " << original.size();
    }
    EXPECT_LT(os::szddCompress(ledgerLikeText(3000), 'o').size(), ledgerLikeText(3000).size() / 3);
}

TEST(Szdd, RefusesWhatIsNotWholeSzdd)
{
    const QByteArray whole = os::szddCompress(ledgerLikeText(50), 'o');
    expectVbError(75, [] { os::szddExpand("PK\x03\x04 not this"); }, "another format");
    expectVbError(75, [&] { os::szddExpand(whole.left(10)); }, "header cut short");
    expectVbError(62, [&] { os::szddExpand(whole.left(whole.size() / 2)); }, "data cut short");
    QByteArray boastful = whole;
    boastful.replace(10, 4, "\xFF\xFF\xFF\x7F");
    expectVbError(62, [&] { os::szddExpand(boastful); }, "a length far beyond its data");
}

// The older tools' free counterparts read what is written here, and the reverse.
TEST(Szdd, AgreesWithTheFreeCompressionTools)
{
    if (tool("msexpand").isEmpty() || tool("mscompress").isEmpty())
        GTEST_SKIP() << "the mscompress package (mscompress, msexpand) is not installed";
    QTemporaryDir folder;
    const QByteArray original = ledgerLikeText(2000) + randomBytes(9000, 3);

    QProcess expand;
    expand.start(tool("msexpand"), {});
    expand.write(os::szddCompress(original, 'o'));
    expand.closeWriteChannel();
    ASSERT_TRUE(expand.waitForFinished(60000));
    EXPECT_EQ(expand.readAllStandardOutput(), original);

    writeBytes(folder.filePath(QStringLiteral("abc.kvo")), original);
    ASSERT_EQ(QProcess::execute(tool("mscompress"), {folder.filePath(QStringLiteral("abc.kvo"))}), 0);
    EXPECT_EQ(os::szddExpand(readBytes(folder.filePath(QStringLiteral("abc.kvo_")))), original);
}

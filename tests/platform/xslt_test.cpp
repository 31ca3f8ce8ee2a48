/*
 * Checks the limits put on XSLT transformations: a stylesheet that writes a file of its own, one
 * that needs too many steps and an input that is too large must each end in error 5. Each test
 * writes its documents under the test root, runs transformToFile() and then looks for files that
 * must not be there.
 */
#include "platform/xml/xslt.h"

#include "support/testenv.h"

#include <QFile>
#include <QFileInfo>

namespace {

class Xslt : public TestEnv {};

TEST_F(Xslt, StylesheetMayNotWriteFiles)
{
    const QString kohde = rootPath(QStringLiteral("kirjoitettu.txt"));
    writeBytes(rootPath(QStringLiteral("kirjoittava.xsl")),
               "<xsl:stylesheet version=\"1.1\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
               "<xsl:template match=\"/\"><xsl:document href=\"" + kohde.toUtf8() + "\">sisalto</xsl:document>"
               "<p>sivu</p></xsl:template></xsl:stylesheet>");
    writeBytes(rootPath(QStringLiteral("viesti.xml")), "<a/>");

    expectVbError(
        5,
        [&] {
            xml::transformToFile(rootPath(QStringLiteral("viesti.xml")), rootPath(QStringLiteral("kirjoittava.xsl")),
                                 rootPath(QStringLiteral("sivu.html")));
        },
        "writing stylesheet");
    EXPECT_FALSE(QFileInfo::exists(kohde));
    // The ordinary output must be missing too: a refused stylesheet leaves no half-made page.
    EXPECT_FALSE(QFileInfo::exists(rootPath(QStringLiteral("sivu.html"))));
}

// A transformation stops after its number of steps, and a document over the size is not read:
// neither keeps the program busy without end.
TEST_F(Xslt, ATransformationIsBoundInStepsAndInput)
{
    QByteArray rivit = "<r>";
    // The stylesheet below compares each of the 12000 elements with all of them, some 144 million
    // comparisons from a small file.
    for (int i = 0; i < 12000; ++i) rivit += "<a>" + QByteArray::number(i) + "</a>";
    writeBytes(rootPath(QStringLiteral("monta.xml")), rivit + "</r>");
    writeBytes(rootPath(QStringLiteral("raskas.xsl")),
               "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
               "<xsl:template match=\"/\"><p><xsl:for-each select=\"//a\">"
               "<xsl:value-of select=\"count(//a[. &gt; current()])\"/></xsl:for-each></p></xsl:template>"
               "</xsl:stylesheet>");
    expectVbError(
        5,
        [&] {
            xml::transformToFile(rootPath(QStringLiteral("monta.xml")), rootPath(QStringLiteral("raskas.xsl")),
                                 rootPath(QStringLiteral("sivu.html")));
        },
        "a transformation beyond its steps");

    {
        // The inner block closes the file before the transformation opens it.
        QFile suuri(rootPath(QStringLiteral("suuri.xml")));
        ASSERT_TRUE(suuri.open(QIODevice::WriteOnly));
        suuri.write("<r/>");
        // Growing the file by resize() reaches 33 MiB without building that much content in
        // memory.
        ASSERT_TRUE(suuri.resize(33 * 1024 * 1024));
    }
    expectVbError(
        5,
        [&] {
            xml::transformToFile(rootPath(QStringLiteral("suuri.xml")), rootPath(QStringLiteral("raskas.xsl")),
                                 rootPath(QStringLiteral("sivu.html")));
        },
        "a document over the size");
    // Covers both runs above, since they name the same output.
    EXPECT_FALSE(QFileInfo::exists(rootPath(QStringLiteral("sivu.html"))));
}

}  // namespace

#include "platform/xml/xslt.h"

#include "support/testenv.h"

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
    EXPECT_FALSE(QFileInfo::exists(rootPath(QStringLiteral("sivu.html"))));
}

}  // namespace

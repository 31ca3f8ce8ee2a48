#include "platform/xml/document.h"

#include <gtest/gtest.h>

namespace {

// A document is judged whole, its first complaint given with its line, and an entity declared in
// the document's own subset is seen without being used.
TEST(XmlDocument, ChecksJudgeTheBytesAsOneDocument)
{
    const struct {
        const char* bytes;
        bool wellFormed;
        bool entities;
    } cases[] = {
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a>\r\n<b>ä</b>\r\n</a>\r\n", true, false},
        {"<a>\n<b>\n</a>\n", false, false},
        {"<a></a><b></b>", false, false},
        {"", false, false},
        {"<!DOCTYPE a [<!ENTITY x \"y\">]>\n<a>&x;</a>", true, true},
    };
    for (const auto& c : cases) {
        QString problem;
        EXPECT_EQ(xml::isWellFormed(QByteArray(c.bytes), &problem), c.wellFormed) << c.bytes;
        EXPECT_EQ(problem.isEmpty(), c.wellFormed) << c.bytes;
        EXPECT_EQ(xml::declaresEntities(QByteArray(c.bytes)), c.entities) << c.bytes;
    }
    QString problem;
    xml::isWellFormed("<a>\n<b>\n</a>\n", &problem);
    EXPECT_EQ(problem, "3: Opening and ending tag mismatch: b line 2 and a");
}

}  // namespace

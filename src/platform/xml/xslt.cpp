#include "platform/xml/xslt.h"

#include "platform/os/files.h"
#include "platform/os/savefile.h"
#include "platform/os/writing.h"
#include "platform/vb/error.h"
#include "platform/xml/document.h"

#include <QDir>
#include <QFile>

#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <cstdarg>
#include <cstdio>
#include <memory>

namespace xml {

namespace {

constexpr int invalidArgument = 5;

// Outside input reaches no other file and no network: no DTD loading, no entity substitution.
constexpr int parseOptions = XML_PARSE_NONET;
// What one transformation may take: a document of at most this many bytes, and at most this many
// steps of the XPath engine, so that no document or stylesheet keeps the program busy without end.
constexpr qint64 maxDocumentBytes = 32 * 1024 * 1024;
constexpr unsigned long maxSteps = 50'000'000;

struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
struct StylesheetFree {
    void operator()(xsltStylesheet* sheet) const { xsltFreeStylesheet(sheet); }
};
struct ContextFree {
    void operator()(xsltTransformContext* context) const { xsltFreeTransformContext(context); }
};
struct PrefsFree {
    void operator()(xsltSecurityPrefs* prefs) const { xsltFreeSecurityPrefs(prefs); }
};
using Doc = std::unique_ptr<xmlDoc, DocFree>;

// Nothing is fetched while a transformation runs: any outside entity, DTD or document a parser
// would open is refused, so a document's DOCTYPE or entity declarations read no other file.
xmlParserInputPtr refuseOutsideInput(const char*, const char*, xmlParserCtxtPtr)
{
    return nullptr;
}

void collectMessage(void* collected, const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    char line[1024];
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    static_cast<QString*>(collected)->append(QString::fromUtf8(line));
}

// For the time of one transformation: no outside input, and the parser's and the processor's
// messages collected for the error instead of printed.
class Guard {
public:
    Guard()
        : loader_(xmlGetExternalEntityLoader()),
          xmlContext_(xmlGenericErrorContext),
          xmlHandler_(xmlGenericError),
          xsltContext_(xsltGenericErrorContext),
          xsltHandler_(xsltGenericError)
    {
        xmlSetExternalEntityLoader(refuseOutsideInput);
        xmlSetGenericErrorFunc(&messages, collectMessage);
        xsltSetGenericErrorFunc(&messages, collectMessage);
    }
    ~Guard()
    {
        xmlSetExternalEntityLoader(loader_);
        xmlSetGenericErrorFunc(xmlContext_, xmlHandler_);
        xsltSetGenericErrorFunc(xsltContext_, xsltHandler_);
    }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

    [[noreturn]] void fail(const QString& what) const
    {
        const QString detail = messages.simplified();
        vb::raise(invalidArgument, detail.isEmpty() ? what : what + QStringLiteral(": ") + detail);
    }

    QString messages;

private:
    xmlExternalEntityLoader loader_;
    void* xmlContext_;
    xmlGenericErrorFunc xmlHandler_;
    void* xsltContext_;
    xmlGenericErrorFunc xsltHandler_;
};

// The whole file, or the run-time's read error. Files are read here rather than by the parser,
// whose own opening goes through the entity loader that refuses everything.
QByteArray fileBytes(const QString& path)
{
    QFile file;
    const QString native = os::nativePath(path);
    if (native.isEmpty()) vb::raise(76);
    os::openRegularFileOrRaise(file, native);
    if (file.size() > maxDocumentBytes)
        vb::raise(invalidArgument, QStringLiteral("XML-tiedosto on liian suuri muunnettavaksi: ") + native);
    return file.readAll();
}

Doc readDocument(const Guard& guard, const QString& path, const QString& what)
{
    const QByteArray bytes = fileBytes(path);
    Doc doc(xmlReadMemory(bytes.constData(), int(bytes.size()), QFile::encodeName(os::nativePath(path)).constData(),
                          nullptr, parseOptions));
    if (!doc) guard.fail(what);
    return doc;
}

// A stylesheet runs with no right to write files, create folders or use the network.
std::unique_ptr<xsltSecurityPrefs, PrefsFree> lockedPreferences()
{
    std::unique_ptr<xsltSecurityPrefs, PrefsFree> prefs(xsltNewSecurityPrefs());
    for (const xsltSecurityOption option : {XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
                                            XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK})
        xsltSetSecurityPrefs(prefs.get(), option, xsltSecurityForbid);
    return prefs;
}

void writePage(const QString& path, const xmlChar* text, int length)
{
    os::SaveFile page(os::nativePath(path));
    if (page.fileName().isEmpty()) vb::raise(76);
    if (!os::openForWriting(page)) os::raiseWriteError(page.fileName());
    page.write(reinterpret_cast<const char*>(text), length);
    if (!page.commit()) os::raiseWriteError(page.fileName());
}

}  // namespace

void transformToFile(const QString& document, const QString& stylesheet, const QString& page)
{
    const Guard guard;
    Doc sheetDoc = readDocument(guard, stylesheet, QStringLiteral("Tyylitiedosto ei kelpaa"));
    std::unique_ptr<xsltStylesheet, StylesheetFree> sheet(xsltParseStylesheetDoc(sheetDoc.get()));
    if (!sheet) guard.fail(QStringLiteral("Tyylitiedosto ei kelpaa"));
    sheetDoc.release();  // the stylesheet owns its document now

    const Doc source = readDocument(guard, document, QStringLiteral("XML-tiedosto ei kelpaa"));
    // An entity of its own may stand for any amount of text each time it is used.
    if (declaresEntities(source.get()))
        vb::raise(invalidArgument, QStringLiteral("XML-tiedostossa määritellään omia entiteettejä: ")
                                       + QDir::toNativeSeparators(os::nativePath(document)));
    const auto prefs = lockedPreferences();
    std::unique_ptr<xsltTransformContext, ContextFree> context(xsltNewTransformContext(sheet.get(), source.get()));
    if (!context || xsltSetCtxtSecurityPrefs(prefs.get(), context.get()) != 0)
        guard.fail(QStringLiteral("Muunnosta ei voitu aloittaa"));
    // The steps are counted where the XPath engine evaluates.
    context->opLimit = maxSteps;
    if (context->xpathCtxt) context->xpathCtxt->opLimit = maxSteps;

    const Doc result(xsltApplyStylesheetUser(sheet.get(), source.get(), nullptr, nullptr, nullptr, context.get()));
    if (!result || context->state != XSLT_STATE_OK) guard.fail(QStringLiteral("Muunnos epäonnistui"));

    xmlChar* text = nullptr;
    int length = 0;
    if (xsltSaveResultToString(&text, &length, result.get(), sheet.get()) != 0)
        guard.fail(QStringLiteral("Muunnoksen tulosta ei voitu muodostaa"));
    const std::unique_ptr<xmlChar, xmlFreeFunc> owned(text, xmlFree);
    writePage(page, text, length);
}

}  // namespace xml

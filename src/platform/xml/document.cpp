#include "platform/xml/document.h"

#include <libxml/hash.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <memory>
#include <utility>

namespace xml {

namespace {

struct ContextFree {
    void operator()(xmlParserCtxt* context) const { xmlFreeParserCtxt(context); }
};
struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};

constexpr int quietOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;

bool holdsAny(void* table)
{
    return table && xmlHashSize(static_cast<xmlHashTablePtr>(table)) > 0;
}

// A parser of the bytes where they are: a file of megabytes is not copied into the parser's own
// buffer first, as a parser made for memory does.
std::unique_ptr<xmlParserCtxt, ContextFree> parserOf(const QByteArray& bytes)
{
    std::unique_ptr<xmlParserCtxt, ContextFree> context(xmlNewParserCtxt());
    if (!context) return nullptr;
    xmlParserInputBufferPtr buffer =
        xmlParserInputBufferCreateStatic(bytes.constData(), int(bytes.size()), XML_CHAR_ENCODING_NONE);
    if (!buffer) return nullptr;
    xmlParserInputPtr input = xmlNewIOInputStream(context.get(), buffer, XML_CHAR_ENCODING_NONE);
    if (!input) {
        xmlFreeParserInputBuffer(buffer);
        return nullptr;
    }
    inputPush(context.get(), input);
    return context;
}

}  // namespace

bool isWellFormed(const QByteArray& bytes, QString* problem)
{
    const std::unique_ptr<xmlParserCtxt, ContextFree> context = parserOf(bytes);
    if (!context) return false;
    xmlCtxtUseOptions(context.get(), quietOptions);
    // The parser checks the nesting, names and characters itself: the handlers that would build
    // the elements' tree, of which nothing is read, are left out. The document node and its
    // declarations stay, so that a declared entity is known where it is used.
    xmlSAXHandler* sax = context->sax;
    sax->startElementNs = nullptr;
    sax->endElementNs = nullptr;
    sax->startElement = nullptr;
    sax->endElement = nullptr;
    sax->characters = nullptr;
    sax->ignorableWhitespace = nullptr;
    sax->cdataBlock = nullptr;
    sax->comment = nullptr;
    sax->processingInstruction = nullptr;
    sax->reference = nullptr;
    xmlParseDocument(context.get());
    const std::unique_ptr<xmlDoc, DocFree> doc(std::exchange(context->myDoc, nullptr));
    const bool wellFormed = context->wellFormed;
    if (!wellFormed && problem) {
        const xmlError* error = xmlCtxtGetLastError(context.get());
        *problem = error && error->message
            ? QStringLiteral("%1: %2").arg(error->line).arg(QString::fromUtf8(error->message).trimmed())
            : QString();
    }
    return wellFormed;
}

bool declaresEntities(const xmlDoc* doc)
{
    const xmlDtd* subset = doc ? doc->intSubset : nullptr;
    return subset && (holdsAny(subset->entities) || holdsAny(subset->pentities));
}

// The reading stops at the first declaration, so that no use of an entity is ever read.
bool declaresEntities(const QByteArray& bytes)
{
    const std::unique_ptr<xmlParserCtxt, ContextFree> context = parserOf(bytes);
    if (!context) return false;
    xmlCtxtUseOptions(context.get(), quietOptions);
    context->sax->entityDecl = [](void* parser, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*) {
        xmlStopParser(static_cast<xmlParserCtxt*>(parser));
    };
    xmlParseDocument(context.get());
    const std::unique_ptr<xmlDoc, DocFree> doc(context->myDoc);
    return context->errNo == XML_ERR_USER_STOP || declaresEntities(doc.get());
}

}  // namespace xml

#include "platform/xml/document.h"

#include <libxml/hash.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <functional>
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

// The bytes read by a push parser in pieces, so that a file of megabytes is not first copied whole
// into the parser's own buffer; `prepare` sets the handlers before any piece is read.
std::unique_ptr<xmlParserCtxt, ContextFree> parsed(const QByteArray& bytes,
                                                   const std::function<void(xmlParserCtxt*)>& prepare)
{
    constexpr qsizetype piece = qsizetype(1) << 16;
    // The first bytes tell the parser the encoding.
    const qsizetype first = std::min<qsizetype>(bytes.size(), 4);
    std::unique_ptr<xmlParserCtxt, ContextFree> context(
        xmlCreatePushParserCtxt(nullptr, nullptr, bytes.constData(), int(first), nullptr));
    if (!context) return nullptr;
    xmlCtxtUseOptions(context.get(), quietOptions);
    prepare(context.get());
    for (qsizetype at = first; at < bytes.size() && !context->disableSAX; at += piece)
        xmlParseChunk(context.get(), bytes.constData() + at, int(std::min(piece, bytes.size() - at)), 0);
    xmlParseChunk(context.get(), nullptr, 0, 1);
    return context;
}

}  // namespace

bool isWellFormed(const QByteArray& bytes, QString* problem)
{
    // The parser checks the nesting, names and characters itself: the handlers that would build
    // the elements' tree, of which nothing is read, are left out. The document node and its
    // declarations stay, so that a declared entity is known where it is used.
    const std::unique_ptr<xmlParserCtxt, ContextFree> context = parsed(bytes, [](xmlParserCtxt* parser) {
        xmlSAXHandler* sax = parser->sax;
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
    });
    if (!context) return false;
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
    const std::unique_ptr<xmlParserCtxt, ContextFree> context(
        xmlCreateMemoryParserCtxt(bytes.constData(), int(bytes.size())));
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

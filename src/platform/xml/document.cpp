#include "platform/xml/document.h"

#include <libxml/hash.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <memory>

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

}  // namespace

bool isWellFormed(const QByteArray& bytes, QString* problem)
{
    const std::unique_ptr<xmlParserCtxt, ContextFree> context(xmlNewParserCtxt());
    if (!context) return false;
    const std::unique_ptr<xmlDoc, DocFree> doc(xmlCtxtReadMemory(context.get(), bytes.constData(), int(bytes.size()),
                                                                 nullptr, nullptr, quietOptions));
    const bool wellFormed = doc && context->wellFormed;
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

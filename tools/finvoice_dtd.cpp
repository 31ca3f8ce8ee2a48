// The Finvoice message structure as the program's own table, and the DTD text made from it.
//
//   finvoice_dtd table <source.dtd> <table>   reads a DTD once and writes the structure table
//   finvoice_dtd dtd <table> <target.dtd> [<header> <indent>]
//                                             writes a DTD of the program from the table (build
//                                             time): the header file's lines first (else the
//                                             current DTD's own header), attribute lines indented
//                                             by that many blanks (else two)
//
// The table holds the structure facts only, one element a line: its name and content model
// ("-" for text only), each attribute on a line of its own after it: "@", name, type and
// default, separated by TABs. Lines starting with "#" are comments.
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/valid.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const textOnly = "-";

std::string text(const xmlChar* value)
{
    return value ? reinterpret_cast<const char*>(value) : "";
}

std::string occurrence(const xmlElementContent* content)
{
    switch (content->ocur) {
    case XML_ELEMENT_CONTENT_OPT: return "?";
    case XML_ELEMENT_CONTENT_MULT: return "*";
    case XML_ELEMENT_CONTENT_PLUS: return "+";
    default: return "";
    }
}

std::string particle(const xmlElementContent* content);

// A sequence or choice is a chain along its second branch; a group written inside it as its
// first item stays a group of its own, as the parser keeps it.
std::string group(const xmlElementContent* content)
{
    const std::string separator = content->type == XML_ELEMENT_CONTENT_SEQ ? ", " : " | ";
    std::string items = particle(content->c1);
    const xmlElementContent* rest = content->c2;
    while (rest->type == content->type && rest->ocur == XML_ELEMENT_CONTENT_ONCE) {
        items += separator + particle(rest->c1);
        rest = rest->c2;
    }
    items += separator + particle(rest);
    return "(" + items + ")" + occurrence(content);
}

std::string particle(const xmlElementContent* content)
{
    switch (content->type) {
    case XML_ELEMENT_CONTENT_PCDATA: return "#PCDATA";
    case XML_ELEMENT_CONTENT_ELEMENT: return text(content->name) + occurrence(content);
    default: return group(content);
    }
}

std::string contentModel(const xmlElement* element)
{
    switch (element->etype) {
    case XML_ELEMENT_TYPE_EMPTY: return "EMPTY";
    case XML_ELEMENT_TYPE_ANY: return "ANY";
    default: break;
    }
    const xmlElementContent* content = element->content;
    if (content->type == XML_ELEMENT_CONTENT_PCDATA) return textOnly;
    if (content->type == XML_ELEMENT_CONTENT_ELEMENT) return "(" + particle(content) + ")";
    return particle(content);
}

std::string attributeType(const xmlAttribute* attribute)
{
    static const std::map<int, std::string> names = {
        {XML_ATTRIBUTE_CDATA, "CDATA"},     {XML_ATTRIBUTE_ID, "ID"},
        {XML_ATTRIBUTE_IDREF, "IDREF"},     {XML_ATTRIBUTE_IDREFS, "IDREFS"},
        {XML_ATTRIBUTE_ENTITY, "ENTITY"},   {XML_ATTRIBUTE_ENTITIES, "ENTITIES"},
        {XML_ATTRIBUTE_NMTOKEN, "NMTOKEN"}, {XML_ATTRIBUTE_NMTOKENS, "NMTOKENS"}};
    if (attribute->atype != XML_ATTRIBUTE_ENUMERATION && attribute->atype != XML_ATTRIBUTE_NOTATION)
        return names.at(attribute->atype);
    std::string values;
    for (const xmlEnumeration* value = attribute->tree; value; value = value->next)
        values += (values.empty() ? "" : " | ") + text(value->name);
    return (attribute->atype == XML_ATTRIBUTE_NOTATION ? "NOTATION (" : "(") + values + ")";
}

std::string attributeDefault(const xmlAttribute* attribute)
{
    const std::string value = "\"" + text(attribute->defaultValue) + "\"";
    switch (attribute->def) {
    case XML_ATTRIBUTE_REQUIRED: return "#REQUIRED";
    case XML_ATTRIBUTE_IMPLIED: return "#IMPLIED";
    case XML_ATTRIBUTE_FIXED: return "#FIXED " + value;
    default: return value;
    }
}

void collectElement(void* element, void* names, const xmlChar*)
{
    static_cast<std::vector<const xmlElement*>*>(names)->push_back(static_cast<const xmlElement*>(element));
}

int writeTable(const char* source, const char* target)
{
    xmlDtd* dtd = xmlParseDTD(nullptr, reinterpret_cast<const xmlChar*>(source));
    if (!dtd) {
        std::cerr << "cannot read " << source << "\n";
        return 1;
    }
    std::vector<const xmlElement*> elements;
    xmlHashScan(static_cast<xmlHashTable*>(dtd->elements), collectElement, &elements);
    std::sort(elements.begin(), elements.end(),
              [](const xmlElement* a, const xmlElement* b) { return text(a->name) < text(b->name); });

    std::ofstream table(target, std::ios::binary);
    table << "# Finvoice message structure: element<TAB>content model (- for text only), then\n"
             "# @<TAB>attribute<TAB>type<TAB>default for each of its attributes.\n";
    for (const xmlElement* element : elements) {
        table << text(element->name) << '\t' << contentModel(element) << '\n';
        std::vector<const xmlAttribute*> attributes;
        for (const xmlAttribute* attribute = element->attributes; attribute; attribute = attribute->nexth)
            attributes.push_back(attribute);
        std::sort(attributes.begin(), attributes.end(),
                  [](const xmlAttribute* a, const xmlAttribute* b) { return text(a->name) < text(b->name); });
        for (const xmlAttribute* attribute : attributes)
            table << "@\t" << text(attribute->name) << '\t' << attributeType(attribute) << '\t'
                  << attributeDefault(attribute) << '\n';
    }
    xmlFreeDtd(dtd);
    return table.good() ? 0 : 1;
}

std::vector<std::string> fields(const std::string& line)
{
    std::vector<std::string> result;
    std::istringstream parts(line);
    for (std::string field; std::getline(parts, field, '\t');) result.push_back(field);
    return result;
}

const char* const currentHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<!-- Finvoice-sanoman rakenne: elementit ja niiden attribuutit -->\n"
                                 "<!-- Kelvion ohjelmakoodista tallentama versio 3.4.2019 -->\n";

// A DTD of the program: the header and the declarations of the table, an element's attributes
// in one list right after it.
int writeDtd(const char* source, const char* target, const std::string& header, const std::string& indent)
{
    std::ifstream table(source, std::ios::binary);
    std::ostringstream dtd;
    dtd << header;
    std::string element;
    bool attributesOpen = false;
    for (std::string line; std::getline(table, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> parts = fields(line);
        if (parts[0] == "@" && parts.size() == 4) {
            if (!attributesOpen) dtd << "<!ATTLIST " << element << '\n';
            attributesOpen = true;
            dtd << indent << parts[1] << ' ' << parts[2] << ' ' << parts[3] << '\n';
            continue;
        }
        if (parts.size() != 2) {
            std::cerr << source << ": bad line: " << line << "\n";
            return 1;
        }
        if (attributesOpen) dtd << ">\n";
        attributesOpen = false;
        element = parts[0];
        const std::string model = parts[1] == textOnly ? "(#PCDATA)" : parts[1];
        dtd << "<!ELEMENT " << parts[0] << ' ' << model << ">\n";
    }
    if (attributesOpen) dtd << ">\n";
    std::ofstream out(target, std::ios::binary);
    out << dtd.str();
    return table.eof() && out.good() ? 0 : 1;
}

int writeDtdWithHeader(const char* source, const char* target, const char* headerFile, const char* indentWidth)
{
    std::ifstream headerText(headerFile, std::ios::binary);
    std::ostringstream header;
    header << headerText.rdbuf();
    const int width = std::atoi(indentWidth);
    if (!headerText || width <= 0) {
        std::cerr << "cannot read " << headerFile << " or bad indent " << indentWidth << "\n";
        return 1;
    }
    return writeDtd(source, target, header.str(), std::string(std::size_t(width), ' '));
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc >= 4 ? argv[1] : "";
    if (mode == "table" && argc == 4) return writeTable(argv[2], argv[3]);
    if (mode == "dtd" && argc == 4) return writeDtd(argv[2], argv[3], currentHeader, "  ");
    if (mode == "dtd" && argc == 6) return writeDtdWithHeader(argv[2], argv[3], argv[4], argv[5]);
    std::cerr << "usage: finvoice_dtd table <source.dtd> <table> | dtd <table> <target.dtd> [<header> <indent>]\n";
    return 2;
}

/*
 * Returns a constant start tag whose schema reference is a bare file name, without a folder.
 */
#include "dormant/finvoiceyhteiset.h"

namespace dormant {

QString finv_FinvoiceAlkutagi13()
{
    return QStringLiteral("<Finvoice Version=\"1.3\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                          "xsi:noNamespaceSchemaLocation=\"Finvoice.xsd\">");
}

}  // namespace dormant

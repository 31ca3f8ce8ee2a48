/*
 * Brings differently written business ids to one form, so that identifiers can be compared as
 * plain texts: "1234567-8" begins with a number, so its digits are collected into "FI12345678".
 */
#include "einvoice/finvoiceyhteiset.h"

#include "core/errortrap.h"
#include "platform/vb/numbers.h"

QString finv_VATcodeksi(const QString& teksti)
{
    return trapped(8339, "FinvoiceYhteiset", "finv_VATcodeksi", QString(), [&] {
        if (teksti.startsWith(QStringLiteral("AT")) || teksti.startsWith(QStringLiteral("FR"))) return teksti;
        if (vb::Val(teksti.left(2)) == 0 && vb::Val(teksti.mid(2, 1)) > 0) return teksti;
        QString tulos = QStringLiteral("FI");
        for (const QChar c : teksti)
            if (c >= u'0' && c <= u'9') tulos += c;
        return tulos;
    });
}

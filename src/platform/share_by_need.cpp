#include "platform/share_by_need.h"

#include <algorithm>

namespace platform {

QList<double> shareByNeed(const QList<double>& needs, double total)
{
    if (needs.isEmpty()) return {};
    const double even = total / double(needs.size());
    QList<double> widths(needs.size(), even);
    if (*std::max_element(needs.cbegin(), needs.cend()) <= even) return widths;
    // Columns that need no more than an even share of what is left take what they need, until
    // every column left needs more; those share the rest. When all have what they need, the rest
    // is spread over them all.
    QList<qsizetype> unsettled;
    for (qsizetype column = 0; column < needs.size(); ++column) unsettled << column;
    double left = total;
    for (bool settled = true; settled && !unsettled.isEmpty();) {
        settled = false;
        const double share = left / double(unsettled.size());
        for (auto column = unsettled.begin(); column != unsettled.end();) {
            if (needs[*column] > share) {
                ++column;
                continue;
            }
            settled = true;
            left -= needs[*column];
            widths[*column] = needs[*column];
            column = unsettled.erase(column);
        }
    }
    if (unsettled.isEmpty())
        for (double& width : widths) width += left / double(widths.size());
    for (const qsizetype column : unsettled) widths[column] = left / double(unsettled.size());
    return widths;
}

}  // namespace platform

#include "platform/ui/column_widths.h"

#include "platform/share_by_need.h"

#include <QAbstractItemDelegate>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QHeaderView>
#include <QStyle>
#include <QTableView>

#include <array>
#include <memory>
#include <numeric>

namespace ui {

namespace {

// How a font sets digits: where every digit is as wide as the others and none moves nearer to or
// away from a character beside it (tabular figures without kerning, as screen fonts set them), a
// text is as wide with any digits in the places of its digits. Learnt once for each font and each
// character met beside a digit, the way the grid lays out a text.
class DigitSetting {
public:
    explicit DigitSetting(const QFont& font) : metrics_(font)
    {
        tabular_ = true;
        for (char16_t digit = u'0'; digit <= u'9' && tabular_; ++digit)
            tabular_ = metrics_.horizontalAdvance(QChar(digit)) == metrics_.horizontalAdvance(QChar(u'0'))
                && setApartBesideDigits(QChar(digit));
    }

    // The text with each digit as "0" where that leaves its width as it is; the text itself else.
    QString widthKey(const QString& text)
    {
        if (!tabular_) return text;
        QString key = text;
        const QChar* chars = text.constData();
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (!isDigit(chars[i])) continue;
            if ((i > 0 && !apartBesideDigits(chars[i - 1]))
                || (i + 1 < text.size() && !apartBesideDigits(chars[i + 1])))
                return text;
            if (chars[i] != u'0') key[i] = u'0';
        }
        return key;
    }

    static DigitSetting& of(const QFont& font)
    {
        static auto* fonts = new QHash<QString, std::shared_ptr<DigitSetting>>;
        std::shared_ptr<DigitSetting>& setting = (*fonts)[font.key()];
        if (!setting) setting = std::make_shared<DigitSetting>(font);
        return *setting;
    }

private:
    static bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

    bool apartBesideDigits(QChar c)
    {
        if (isDigit(c)) return true;
        auto known = apart_.constFind(c.unicode());
        if (known == apart_.cend()) known = apart_.insert(c.unicode(), !c.isSurrogate() && setApartBesideDigits(c));
        return *known;
    }

    // Whether the character and each digit, in either order, are as wide as the two apart.
    bool setApartBesideDigits(QChar c) const
    {
        const qreal alone = metrics_.horizontalAdvance(c);
        for (char16_t digit = u'0'; digit <= u'9'; ++digit) {
            const qreal apart = alone + metrics_.horizontalAdvance(QChar(digit));
            if (metrics_.horizontalAdvance(QString(c) + QChar(digit)) != apart
                || metrics_.horizontalAdvance(QChar(digit) + QString(c)) != apart)
                return false;
        }
        return true;
    }

    QFontMetricsF metrics_;
    bool tabular_ = false;
    QHash<char16_t, bool> apart_;
};

// Stands in for the grid's delegate while the grid measures a column: a cell that looks as one
// already measured (the same text, font, alignment, check state and bounds) takes that one's
// size, for laying out the same text again gives the same width, and a long list repeats its
// dates, amounts and names on many rows. In the grid's own font a text that differs from one
// measured only in digits the font sets alike counts as the same text, so that a column of
// invoice numbers or amounts is measured a few times rather than once a row. A cell with a
// picture, a size of its own or a value other than a text is measured itself.
class MeasuredOnce : public QAbstractItemDelegate {
public:
    explicit MeasuredOnce(const QAbstractItemDelegate& measurer) : measurer_(measurer) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        measurer_.paint(painter, option, index);
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        std::array<QModelRoleData, 6> roles{QModelRoleData(Qt::DisplayRole),   QModelRoleData(Qt::FontRole),
                                            QModelRoleData(Qt::TextAlignmentRole), QModelRoleData(Qt::CheckStateRole),
                                            QModelRoleData(Qt::DecorationRole), QModelRoleData(Qt::SizeHintRole)};
        index.model()->multiData(index, roles);
        const QVariant& value = roles[0].data();
        if (value.typeId() != QMetaType::QString || roles[4].data().isValid() || roles[5].data().isValid())
            return measurer_.sizeHint(option, index);
        // The cell's place on the grid bounds a wrapped text.
        const QVariant& check = roles[3].data();
        const QVariant& font = roles[1].data();
        const Look look{font.isValid() ? value.toString() : digitsIn(option.font).widthKey(value.toString()),
                        font.toString(), roles[2].data().toInt(), check.isValid() ? check.toInt() : -1,
                        option.rect.size()};
        auto known = sizes_.constFind(look);
        if (known == sizes_.cend()) known = sizes_.insert(look, measurer_.sizeHint(option, index));
        return *known;
    }

private:
    struct Look {
        QString text;
        QString font;
        int alignment;
        int checkState;
        QSize bounds;
        bool operator==(const Look&) const = default;
        friend size_t qHash(const Look& look, size_t seed = 0)
        {
            return qHashMulti(seed, look.text, look.font, look.alignment, look.checkState, look.bounds.width(),
                              look.bounds.height());
        }
    };

    DigitSetting& digitsIn(const QFont& font) const
    {
        if (!digits_ || font != digitsFont_) {
            digitsFont_ = font;
            digits_ = &DigitSetting::of(font);
        }
        return *digits_;
    }

    const QAbstractItemDelegate& measurer_;
    mutable QHash<Look, QSize> sizes_;
    mutable QFont digitsFont_;
    mutable DigitSetting* digits_ = nullptr;
};

// The width the column's cells need, in pixels, as the grid measures it.
int cellsWidth(const QTableView* view, int column)
{
    // Public where QTableView hides it.
    auto* grid = static_cast<QAbstractItemView*>(const_cast<QTableView*>(view));
    QAbstractItemDelegate* delegate = grid->itemDelegate();
    if (!delegate || grid->itemDelegateForColumn(column)) return grid->sizeHintForColumn(column);
    MeasuredOnce once(*delegate);
    grid->setItemDelegate(&once);
    const int width = grid->sizeHintForColumn(column);
    grid->setItemDelegate(delegate);
    return width;
}

// The widths the columns' cells need, in pixels.
QHash<int, int> cellsWidths(const QTableView* view, const QList<int>& columns)
{
    QHash<int, int> widths;
    for (const int column : columns) widths.insert(column, cellsWidth(view, column));
    return widths;
}

// How a column's title counts in what it needs.
enum class Titles { none, plain, bold };

// What each column needs to show its title and the cells, in twips.
QList<double> widthsNeeded(const QTableView* view, const QList<int>& columns, const QHash<int, int>& cells,
                           const QHash<int, double>& alsoNeeded, Titles titles = Titles::bold)
{
    const double twipsPerPixel = 1440.0 / view->logicalDpiX();
    const QHeaderView& header = *view->horizontalHeader();
    QList<double> needs;
    for (const int column : columns) {
        const int title = titles == Titles::bold ? titlePixels(header, column)
            : titles == Titles::plain            ? header.sectionSizeHint(column)
                                                 : 0;
        needs << qMax(qMax(title, cells.value(column)) * twipsPerPixel, alsoNeeded.value(column));
    }
    return needs;
}

QList<double> widthsNeeded(const QTableView* view, const QList<int>& columns, const QHash<int, double>& alsoNeeded,
                           Titles titles = Titles::bold)
{
    return widthsNeeded(view, columns, cellsWidths(view, columns), alsoNeeded, titles);
}

// What the columns need with their titles in bold, as a selected row shows them, where the room
// holds that; else with their titles as shown plain, so that no value gives up room to a title.
QList<double> widthsNeededWithin(const QTableView* view, const QList<int>& columns, const QHash<int, int>& cells,
                                 const QHash<int, double>& alsoNeeded, double twips)
{
    const QList<double> bold = widthsNeeded(view, columns, cells, alsoNeeded);
    if (std::accumulate(bold.cbegin(), bold.cend(), 0.0) <= twips) return bold;
    return widthsNeeded(view, columns, cells, alsoNeeded, Titles::plain);
}

}  // namespace

int titlePixels(const QHeaderView& header, int column)
{
    if (!header.model()) return header.sectionSizeHint(column);
    const QString title = header.model()->headerData(column, header.orientation()).toString();
    QFont bold = header.font();
    bold.setBold(true);
    return header.sectionSizeHint(column) + QFontMetrics(bold).horizontalAdvance(title)
        - header.fontMetrics().horizontalAdvance(title);
}

void shareWidthByNeed(Grid grid, const QList<int>& columns, double twips, const QHash<int, double>& alsoNeeded)
{
    const QList<double> needs =
        widthsNeededWithin(grid.view(), columns, cellsWidths(grid.view(), columns), alsoNeeded, twips);
    const QList<double> widths = platform::shareByNeed(needs, twips);
    for (qsizetype i = 0; i < columns.size(); ++i) grid.setColumnWidth(columns[i], widths[i]);
}

void shareWidthFiguresFirst(Grid grid, const QList<int>& figures, const QList<int>& texts, double twips,
                            const QHash<int, double>& alsoNeeded)
{
    const QList<int> columns = figures + texts;
    const QHash<int, int> cells = cellsWidths(grid.view(), columns);
    const QList<double> needs = widthsNeededWithin(grid.view(), columns, cells, alsoNeeded, twips);
    QList<double> widths = platform::shareByNeed(needs, twips);
    // A figure's title may be cut, the figure not.
    const QList<double> figureNeeds = widthsNeeded(grid.view(), figures, cells, alsoNeeded, Titles::none);
    const double forFigures = std::accumulate(figureNeeds.cbegin(), figureNeeds.cend(), 0.0);
    bool figuresCut = false;
    for (qsizetype i = 0; i < figures.size(); ++i) figuresCut |= widths[i] < figureNeeds[i];
    if (figuresCut && forFigures <= twips) {
        const QList<double> forTexts = platform::shareByNeed(needs.sliced(figures.size()), twips - forFigures);
        widths = figureNeeds + forTexts;
    }
    for (qsizetype i = 0; i < columns.size(); ++i) grid.setColumnWidth(columns[i], widths[i]);
}

void reshareByNeed(Grid grid, const QList<int>& columns)
{
    double twips = 0;
    for (const int column : columns) twips += grid.columnWidth(column);
    shareWidthByNeed(grid, columns, twips);
}

void widenToValues(Grid grid, const QList<int>& columns)
{
    const QList<double> needs = widthsNeeded(grid.view(), columns, {}, Titles::none);
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (grid.columnWidth(columns[i]) < needs[i]) grid.setColumnWidth(columns[i], needs[i]);
}

void widenIntoFreeRoom(Grid grid, const QList<int>& columns)
{
    const QTableView* view = grid.view();
    const double twipsPerPixel = 1440.0 / view->logicalDpiX();
    // A pixel kept back, so that rounding never makes the grid scroll.
    const double free = (view->viewport()->width() - view->horizontalHeader()->length() - 1) * twipsPerPixel;
    if (free <= 0) return;
    const QList<double> needs = widthsNeeded(view, columns, {});
    QList<double> lacks;
    double lacking = 0;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        lacks << qMax(0.0, needs[i] - grid.columnWidth(columns[i]));
        lacking += lacks.last();
    }
    if (lacking <= 0) return;
    const QList<double> more = lacking <= free ? lacks : platform::shareByNeed(lacks, free);
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (lacks[i] > 0) grid.setColumnWidth(columns[i], grid.columnWidth(columns[i]) + qMin(more[i], lacks[i]));
}

int widthForColumns(const QTableView& view)
{
    const QHeaderView& rows = *view.verticalHeader();
    return view.horizontalHeader()->length() + 2 * view.frameWidth() + (rows.isHidden() ? 0 : rows.sizeHint().width())
        + view.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &view);
}

QList<int> shownColumns(Grid grid)
{
    QList<int> shown;
    for (int column = 0; column < grid.columnCount(); ++column)
        if (!grid.isColumnHidden(column)) shown << column;
    return shown;
}

}  // namespace ui

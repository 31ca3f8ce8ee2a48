#pragma once
// Where the card view puts each field's label and boxes, in twips, for a window of a given
// height: fields run down a column of 400-twip rows (a memo takes three) and open a new column
// when the window's rows are used up; each column repeats the first column's spacing.
#include <QList>

struct KentanPaikka {
    int nimiVasen;
    int nimiYla;
    int laatikkoVasen;
    int teksti1Yla;  // the single-line box
    int teksti2Yla;  // the multi-line box, level with the label
};

namespace korttiasettelu {
constexpr int nimiVasen = 240;
constexpr int nimiYla = 1080;
constexpr int nimiLeveys = 1260;
constexpr int nimiKorkeus = 300;
constexpr int laatikkoVasen = 1590;
constexpr int laatikkoYla = 1035;
constexpr int laatikkoLeveys = 2775;
constexpr int laatikkoKorkeus = 315;
constexpr int muistionKorkeus = 1110;
}  // namespace korttiasettelu

// Rows in a column for the window height; 0 or less puts every field after the first at the top
// of a column of its own.
int kortinRivit(int ikkunanKorkeus);
// The places of the fields, memo[i] telling whether field i is a memo. Labels wider than the
// design's move every box right by what they need beyond it, so a label never runs under its box.
QList<KentanPaikka> asteleKortti(int ikkunanKorkeus, const QList<bool>& muistio,
                                 int nimenLeveys = korttiasettelu::nimiLeveys);

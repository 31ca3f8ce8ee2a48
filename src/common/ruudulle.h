#pragma once
// Screen reports: the recordset a report routine built, shown in the screen report window
// inside the main frame (see frmruudulle.h).
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class Ruutuikkuna;
namespace jet {
class Recordset;
}

// Shows the recordset itself (the window holds it until it closes) in a new screen report
// window, which replaces an open one, with the given caption; an empty recordset gives a
// message and no window.
void se_RsRuudulle(std::shared_ptr<jet::Recordset> rs, const std::optional<QString>& otsikko = std::nullopt);
// The report the screen report window shows: a copy of its rows (the window keeps its own place)
// and its caption; nothing when no such window is loaded.
struct RuudunRaportti {
    std::shared_ptr<jet::Recordset> rivit;
    QString otsikko;
};
std::optional<RuudunRaportti> fe_RuudullaOlevaRaportti();
// Lays out the open screen report window's panel and sum boxes.
void se_RsRuudulleAsetaSummaluukut();
// Shows the payment list in the window that `lataa` loads, which lays out its own panel and sum
// boxes: the columns in their fixed widths and the sums of the Double columns, the window placed
// over nearly all of the frame; an empty recordset gives a message and no window.
void se_RsRuudulleKvoMaksulista(std::shared_ptr<jet::Recordset> rs, const std::function<Ruutuikkuna*()>& lataa);

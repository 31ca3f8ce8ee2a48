#pragma once
// What the hand-over tests share: a company with its business id, the fake peer program copied
// where a test wants it, a clock that lets the waits of seconds pass in a blink, and answering
// the modal dialogs a routine shows.
#include "common/zorivuduru2.h"
#include "core/globals.h"
#include "platform/vb/datetime.h"
#include "support/modal.h"
#include "support/testenv.h"
#include "test_paths.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <functional>

// The platform clock from 3.6.2024 10:20:30, running `kerroin` times the wall clock's pace while
// `kulkee` holds (always when none is given) and standing still otherwise, so that a wait of
// seconds passes in a blink but only once what it waits for has had its chance, however slowly
// the machine runs. A timer of no interval keeps the waits' event loop turning, so it never
// sleeps between readings.
class NopeaKello {
public:
    explicit NopeaKello(std::function<bool()> kulkee = {}, int kerroin = 100) : kulkee_(std::move(kulkee))
    {
        seina_.start();
        vb::setClock([this, kerroin] {
            const qint64 nyt = seina_.elapsed();
            if (!kulkee_ || kulkee_()) kulunut_ += nyt - luettu_;
            luettu_ = nyt;
            return alku.addMSecs(kulunut_ * kerroin);
        });
        pyoritin_.start(0);
    }
    ~NopeaKello() { vb::setClock({}); }
    NopeaKello(const NopeaKello&) = delete;
    NopeaKello& operator=(const NopeaKello&) = delete;

    const QDateTime alku{QDate(2024, 6, 3), QTime(10, 20, 30)};

private:
    std::function<bool()> kulkee_;
    QElapsedTimer seina_;
    qint64 luettu_ = 0;
    qint64 kulunut_ = 0;
    QTimer pyoritin_;
};

class MonipankkiTesti : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        openCompany();
        writeBytes(gYrityksenHakemisto + QStringLiteral("perus.oma"), "txtLYtunnus = FI-1234567-8\r\n");
    }

    // The fake peer at the path (made executable by the user only), acting as `tapa` says.
    static QString asennaVertainen(const QString& polku, const QString& tapa = {})
    {
        QDir().mkpath(QFileInfo(polku).absolutePath());
        QFile::remove(polku);
        EXPECT_TRUE(QFile::copy(QStringLiteral(VALEVERTAINEN), polku));
        QFile(polku).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                    | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                    | QFileDevice::ExeOther);
        if (!tapa.isEmpty()) writeBytes(polku + QStringLiteral(".tapa"), tapa.toUtf8());
        return polku;
    }

    // The arguments of the peer's last run.
    static QStringList argumentit(const QString& vertainen)
    {
        const QString polku = vertainen + QStringLiteral(".args");
        if (!QFile::exists(polku)) return {};
        return QString::fromUtf8(readBytes(polku)).split(u'\n');
    }

    static QString kayttajanTiedosto(const QString& nimi) { return fe_AikaleimaTyontekijakansio() + nimi; }

    template <class W>
    static W* osa(QWidget& ikkuna, const char* nimi)
    {
        W* w = ikkuna.findChild<W*>(QString::fromUtf8(nimi));
        EXPECT_NE(w, nullptr) << nimi;
        return w;
    }
};

#pragma once
// A fresh ledger whose open items and search results show in their own windows, both closed after
// each test.
#include "ledger/ledger_fixture.h"

#include "ledger/frmavoihaku.h"
#include "ledger/frmavoimet.h"

#include <QCoreApplication>
#include <QEvent>

class AvoimetIkkunaTesti : public KirjanpitoTesti {
protected:
    void SetUp() override
    {
        KirjanpitoTesti::SetUp();
        gNaytaAvoimetIkkuna = frmAvoimet::nayta;
        gNaytaHaetutAvoimet = frmAvoiHaku::naytaHaetut;
    }

    void TearDown() override
    {
        frmAvoiHaku::unload();
        frmAvoimet::unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        KirjanpitoTesti::TearDown();
    }
};

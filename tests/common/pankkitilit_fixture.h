#pragma once
// Shared material of the bank-number tests: one valid account of every Finnish bank group
// with its machine form, IBAN and bank, and a reader for the published test vectors.
//
// The check digits and IBANs of the accounts were worked out apart from the program and agree
// with the published examples (123456-785, 423456-781 and 400100-125 are among them).
#include "support/testenv.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>

#include <vector>

struct GroupAccount {
    const char* readable;
    const char* machine;
    const char* iban;
    const char* bic;  // the BIC from 7 February 2015 on
    const char* name;  // UTF-8
    const char* shortName;  // UTF-8
};

inline const std::vector<GroupAccount>& groupAccounts()
{
    static const std::vector<GroupAccount> accounts = {
        {"123456-785", "12345600000785", "FI2112345600000785", "NDEAFIHH", "Nordea", "NORDEA"},
        {"229870-123457", "22987000123457", "FI6522987000123457", "NDEAFIHH", "Nordea", "NORDEA"},
        {"313130-987651", "31313000987651", "FI2431313000987651", "HANDFIHH", "Handelsbanken", "SHB"},
        {"332000-10246", "33200000010246", "FI0233200000010246", "ESSEFIHX", "Skandinaviska Enskilda Banken", "SEB"},
        {"349900-1232", "34990000001232", "FI6434990000001232", "DABAFIHX", "Danske Bank", "DANSKE BANK"},
        {"360001-55662", "36000100055662", "FI9136000100055662", "SBANFIHH", "S-Pankki", "S-PANKKI"},
        {"370300-426", "37030000000426", "FI6037030000000426", "DNBAFIHX", "DnB NOR Bank ", "DnB NOR"},
        {"380000-987657", "38000000987657", "FI3538000000987657", "SWEDFIHH", "Swedbank", "SWEDBANK"},
        {"391550-775", "39155000000775", "FI6339155000000775", "SBANFIHH", "S-Pankki", "S-PANKKI"},
        {"405510-46", "40551040000006", "FI4440551040000006", "HELSFIHH", "Aktia", "AKTIA"},
        {"497020-15001", "49702010005001", "FI2449702010005001", "HELSFIHH", "Aktia", "AKTIA"},
        {"470010-29", "47001020000009", "FI6447001020000009", "POPFFI22", "POP Pankki", "POP"},
        {"400100-125", "40010010000025", "FI5940010010000025", "ITELFIHH", "Säästöpankki", "Sp"},
        {"412345-67896", "41234560007896", "FI3641234560007896", "ITELFIHH", "Säästöpankki", "Sp"},
        {"423456-781", "42345670000081", "FI5542345670000081", "ITELFIHH", "Säästöpankki", "Sp"},
        {"500001-234565", "50000120034565", "FI1450000120034565", "OKOYFIHH", "OP", "OP"},
        {"600031-11114", "60003100011114", "FI4760003100011114", "AABAFI22", "Ålandsbanken", "ÅAB"},
        {"800014-700", "80001400000700", "FI1680001400000700", "DABAFIHH", "Danske Bank ", "DANSKE BANK"},
        // Valid accounts of groups that name no bank.
        {"303030-1232", "30303000001232", "FI0430303000001232", "", "", ""},
        {"321000-554", "32100000000554", "FI1032100000000554", "", "", ""},
        {"350000-777", "35000000000777", "FI6535000000000777", "", "", ""},
        {"700001-12348", "70000100012348", "FI2170000100012348", "", "", ""},
        {"912345-6783", "91234500006783", "FI2291234500006783", "", "", ""},
        {"012345-67891", "01234500067891", "FI3501234500067891", "", "", ""},
        // The 888888 series has a check digit of its own.
        {"888888-123453", "88888800123453", "FI7688888800123453", "DABAFIHH", "Danske Bank ", "DANSKE BANK"},
    };
    return accounts;
}

inline QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

// One list of numbers of a python-stdnum doctest file and what the file says of them.
struct VectorBlock {
    QString description;  // the file's prose before the list
    QStringList numbers;
    QString verdict;  // the doctest line after the list, e.g. ">>> [x for ... if x and not iban.is_valid(x)]"
    bool listsValidNumbers() const { return verdict.contains(QStringLiteral("and not")); }
};

// The `numbers = '''...'''` lists of a doctest file of the corpus; empty when it is absent.
inline std::vector<VectorBlock> vectorBlocks(const QString& file)
{
    std::vector<VectorBlock> blocks;
    QFile f(corpusPath(QStringLiteral("vectors/") + file));
    if (!f.open(QIODevice::ReadOnly)) return blocks;
    QTextStream in(&f);
    bool inList = false;
    bool awaitingVerdict = false;
    QString prose;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(QStringLiteral(">>> numbers = '''"))) {
            blocks.push_back({prose.simplified(), {}, {}});
            prose.clear();
            inList = true;
        } else if (inList && line.startsWith(QStringLiteral("... '''"))) {
            inList = false;
            awaitingVerdict = true;
        } else if (inList && line.size() > 4) {
            blocks.back().numbers << line.mid(4);
        } else if (awaitingVerdict && line.startsWith(QStringLiteral(">>> "))) {
            blocks.back().verdict = line;
            awaitingVerdict = false;
        } else if (!line.startsWith(QStringLiteral(">>>")) && !line.startsWith(QStringLiteral("..."))) {
            prose += line + u' ';
        }
    }
    return blocks;
}

// The IBAN registry's length of a country's IBANs ("FI country=... bban="3!n11!n"" gives 18);
// 0 when the registry or the country is not there.
inline int registryIbanLength(const QString& country)
{
    QFile f(corpusPath(QStringLiteral("vectors/python-stdnum__iban.dat")));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    static const QRegularExpression part(QStringLiteral("(\\d+)!"));
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (!line.startsWith(country + u' ')) continue;
        int length = 4;
        const QString bban = line.section(QStringLiteral("bban=\""), 1).section(u'"', 0, 0);
        for (auto match = part.globalMatch(bban); match.hasNext();) length += match.next().captured(1).toInt();
        return length;
    }
    return 0;
}

// The countries of the IBAN registry.
inline QStringList registryCountries()
{
    QStringList countries;
    QFile f(corpusPath(QStringLiteral("vectors/python-stdnum__iban.dat")));
    if (!f.open(QIODevice::ReadOnly)) return countries;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (!line.startsWith(u'#') && line.size() > 2) countries << line.left(2);
    }
    return countries;
}

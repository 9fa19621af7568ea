#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "frame/Manutenzione.h"
#include "frame/SelezioneCorrente.h"
#include "support/ContestoDiProva.h"

namespace supporto {

// Copies the demo database the build writes (the test folder's ORVALDA_DATABASE_DEMO) into the folder
// and opens it as the program does, with its operator and working criteria loaded. False when the
// copy fails.
inline bool ApriDemo(supporto::ContestoDiProva& c, const QTemporaryDir& cartella)
{
    c->PercorsoDatabase = QDir(cartella.path()).filePath(QStringLiteral("TORVEXIN.mdb"));
    if (!QFile::copy(QStringLiteral(ORVALDA_DATABASE_DEMO), c->PercorsoDatabase)) {
        return false;
    }
    QFile::setPermissions(c->PercorsoDatabase, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    frame::RiapriBaseDati(*c);
    frame::CaricaOperatore(*c);
    frame::CaricaImpostazioni(*c);
    return true;
}

} // namespace supporto

#pragma once

class QCoreApplication;

namespace platform {

// Loads Qt's own Italian texts (standard buttons, file and folder pickers, context menus of the
// boxes) into the application, from the translations folder of the Qt installation ("qtbase_it",
// Debian package qt6-translations-l10n). The program speaks Italian whatever the machine's language.
// False when the file is missing: Qt's texts then stay in English and nothing else changes.
bool CaricaTraduzioniQt(QCoreApplication& applicazione);

} // namespace platform

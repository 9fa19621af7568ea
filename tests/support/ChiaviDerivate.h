#pragma once

#include <QString>

namespace supporto {

// The file, beside the build's template databases, of the derivations their copies share.
inline const QString FileChiaviDerivate = QStringLiteral("chiavi-derivate.txt");

// The database engine derives each file's page key from the password and the file's salt by
// tens of thousands of hash rounds, at every opening: most of a database test's time. In the test
// processes the derivation (the crypto library's PKCS5_PBKDF2_HMAC_SHA1, which the engine calls)
// is remembered by its inputs, so an opening with a password and salt seen before costs nothing.
// The result is the library's own: a wrong password or a new salt is derived as ever.

// Adds the derivations written in the file (those of the build's template databases, which every
// copy of them shares); a missing or unreadable file adds none.
void CaricaChiaviDerivate(const QString& percorso);

// Writes every derivation this process made or loaded, for CaricaChiaviDerivate.
bool ScriviChiaviDerivate(const QString& percorso);

} // namespace supporto

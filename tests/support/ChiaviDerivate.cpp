/*
 * Remembers key derivations in one process-wide list, filled from a file or by the derivations
 * themselves. A request first searches the list by its inputs; on a miss the library's function
 * runs and a successful result is added. Writing the list out lets another process start with the
 * same results. The list's mutex guards loading, writing, searching and adding.
 */
#include "support/ChiaviDerivate.h"

#include <dlfcn.h>

#include <cstring>
#include <mutex>
#include <vector>

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>

namespace supporto {

namespace {

// One derivation; the password is kept only as its hash, so the file holds no password.
struct Derivazione
{
    QByteArray impronta;
    QByteArray sale;
    int iterazioni = 0;
    QByteArray chiave;
};

struct Derivazioni
{
    std::mutex guardia;
    std::vector<Derivazione> elenco;
};

Derivazioni& Memoria()
{
    // Built at first use, so a derivation requested during static initialisation still finds a
    // constructed list.
    static Derivazioni derivazioni;
    return derivazioni;
}

QByteArray Impronta(const char* password, int lunghezza)
{
    return QCryptographicHash::hash(QByteArray(password, lunghezza), QCryptographicHash::Sha256);
}

} // namespace

void CaricaChiaviDerivate(const QString& percorso)
{
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly)) {
        return;
    }
    Derivazioni& memoria = Memoria();
    const std::lock_guard<std::mutex> blocco(memoria.guardia);
    while (!file.atEnd()) {
        const QList<QByteArray> campi = file.readLine().trimmed().split(' ');
        // A line is password hash, salt, iterations and key, split by single blanks; hex holds no
        // blanks, so any other count of fields means a line to skip.
        if (campi.size() != 4) {
            continue;
        }
        memoria.elenco.push_back({QByteArray::fromHex(campi.at(0)), QByteArray::fromHex(campi.at(1)),
                                  campi.at(2).toInt(), QByteArray::fromHex(campi.at(3))});
    }
}

bool ScriviChiaviDerivate(const QString& percorso)
{
    QFile file(percorso);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    Derivazioni& memoria = Memoria();
    const std::lock_guard<std::mutex> blocco(memoria.guardia);
    for (const Derivazione& d : memoria.elenco) {
        file.write(d.impronta.toHex() + ' ' + d.sale.toHex() + ' ' + QByteArray::number(d.iterazioni) + ' ' +
                   d.chiave.toHex() + '\n');
    }
    // The writes are buffered, so an error such as a full disk may show only at this flush.
    return file.flush();
}

} // namespace supporto

// Stands in for the crypto library's function in the whole process (the engine's library binds to it
// too); the library's own does every derivation not seen before.
extern "C" int PKCS5_PBKDF2_HMAC_SHA1(const char* password, int lunghezzaPassword, const unsigned char* sale,
                                      int lunghezzaSale, int iterazioni, int lunghezzaChiave,
                                      unsigned char* chiave)
{
    using Funzione = int (*)(const char*, int, const unsigned char*, int, int, int, unsigned char*);
    // RTLD_NEXT looks past this definition to the library's; an ordinary lookup could return this
    // function and recurse without end.
    static const auto originale = reinterpret_cast<Funzione>(dlsym(RTLD_NEXT, "PKCS5_PBKDF2_HMAC_SHA1"));
    // A null pointer or an odd length cannot form a lookup key, so the library decides the
    // outcome.
    if (password == nullptr || lunghezzaPassword < 0 || sale == nullptr || lunghezzaSale < 0 ||
        lunghezzaChiave <= 0) {
        return originale(password, lunghezzaPassword, sale, lunghezzaSale, iterazioni, lunghezzaChiave,
                         chiave);
    }
    const QByteArray impronta = supporto::Impronta(password, lunghezzaPassword);
    const QByteArray salePagina(reinterpret_cast<const char*>(sale), lunghezzaSale);
    supporto::Derivazioni& memoria = supporto::Memoria();
    {
        const std::lock_guard<std::mutex> blocco(memoria.guardia);
        for (const supporto::Derivazione& d : memoria.elenco) {
            // The key length must match too: a 32-byte key does not answer a request for 64 bytes,
            // and the copy below relies on equal sizes.
            if (d.iterazioni == iterazioni && d.chiave.size() == lunghezzaChiave && d.sale == salePagina &&
                d.impronta == impronta) {
                std::memcpy(chiave, d.chiave.constData(), static_cast<size_t>(lunghezzaChiave));
                return 1;
            }
        }
    }
    // The lock is not held during the slow derivation. Two threads missing on the same inputs may
    // both derive and add it; the search then stops at the first.
    const int esito =
        originale(password, lunghezzaPassword, sale, lunghezzaSale, iterazioni, lunghezzaChiave, chiave);
    if (esito == 1) {
        const std::lock_guard<std::mutex> blocco(memoria.guardia);
        memoria.elenco.push_back({impronta, salePagina, iterazioni,
                                  QByteArray(reinterpret_cast<const char*>(chiave), lunghezzaChiave)});
    }
    return esito;
}

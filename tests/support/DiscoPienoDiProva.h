#pragma once

#include <cstring>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <sqlite3.h>

namespace supporto {

// A disk that fills up under one file of the engine. While the object lives, the engine's default
// file layer is a thin layer over the usual one: every file is read and written as usual, except
// that the file whose path ends with nome takes no byte beyond its first libero bytes, each such
// write failing as the system fails on a full disk (SQLITE_FULL). Connections opened while it
// lives keep it, and so do the files they attach. One at a time.
class DiscoPienoSottoFile
{
public:
    DiscoPienoSottoFile(const QString& nome, sqlite3_int64 libero)
    {
        Stato& s = StatoCondiviso();
        s.nome = nome.toUtf8();
        s.libero = libero;
        s.rifiutate = 0;
        s.reale = sqlite3_vfs_find(nullptr);
        s.vfs = *s.reale;
        s.vfs.zName = "orvalda_disco_pieno";
        s.vfs.xOpen = &Apri;
        s.vfs.pNext = nullptr;
        EXPECT_EQ(sqlite3_vfs_register(&s.vfs, 1), SQLITE_OK);
    }
    ~DiscoPienoSottoFile()
    {
        Stato& s = StatoCondiviso();
        sqlite3_vfs_unregister(&s.vfs);
        sqlite3_vfs_register(s.reale, 1);
    }
    DiscoPienoSottoFile(const DiscoPienoSottoFile&) = delete;
    DiscoPienoSottoFile& operator=(const DiscoPienoSottoFile&) = delete;

    // How many writes were refused.
    static int Rifiutate() { return StatoCondiviso().rifiutate; }

private:
    struct Stato
    {
        QByteArray nome;
        sqlite3_int64 libero = 0;
        sqlite3_vfs* reale = nullptr;
        sqlite3_vfs vfs{};
        // The usual methods of the file watched, and the same with the write replaced.
        const sqlite3_io_methods* metodiReali = nullptr;
        sqlite3_io_methods metodi{};
        int rifiutate = 0;
    };
    static Stato& StatoCondiviso()
    {
        static Stato stato;
        return stato;
    }

    static int Apri(sqlite3_vfs*, const char* nome, sqlite3_file* file, int flag, int* flagUscita)
    {
        Stato& s = StatoCondiviso();
        const int esito = s.reale->xOpen(s.reale, nome, file, flag, flagUscita);
        if (esito == SQLITE_OK && nome != nullptr && file->pMethods != nullptr &&
            QByteArray(nome).endsWith(s.nome)) {
            s.metodiReali = file->pMethods;
            s.metodi = *file->pMethods;
            s.metodi.xWrite = &Scrivi;
            file->pMethods = &s.metodi;
        }
        return esito;
    }

    static int Scrivi(sqlite3_file* file, const void* dati, int quanti, sqlite3_int64 posizione)
    {
        Stato& s = StatoCondiviso();
        if (posizione + quanti > s.libero) {
            ++s.rifiutate;
            return SQLITE_FULL;
        }
        return s.metodiReali->xWrite(file, dati, quanti, posizione);
    }
};

} // namespace supporto

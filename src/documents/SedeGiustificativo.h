#pragma once

#include <optional>
#include <vector>

#include <QString>
#include <QStringList>

#include "platform/Contesto.h"

// The holder and the seat where a document's paper copy lies: the checks and the write of the
// seat window, the seat list of the operator's documents, and the two pickers' lists with their
// find.
namespace documents {

// The description that marks a partner's flat-rate document, whose holder stays fixed.
inline const QString DescrizioneForfettariaPartner =
    QStringLiteral("GESTIONE FORFETARIA DEI COSTI INDIRETTI PER IL PROGETTO");

struct SedeDocumento
{
    QString grupOpePartner;
    QString operatorePartner;
    QString denominazione;
    // The commune code without blanks.
    QString codComune;
    QString cap;
    QString indirizzo;
    QString prefisso;
    QString telefono;
    QString prefissoFax;
    QString fax;
    QString persona;
    QString email;
    QString descrizione;
};

// The document's holder and seat, if the operator has that document.
std::optional<SedeDocumento> LeggiSedeGiustificativo(platform::Contesto& ctx, const QString& progr);
// The commune's name and province ("" when the code is empty or unknown).
std::pair<QString, QString> DecodificaComune(platform::Contesto& ctx, const QString& codice);

struct RifiutoSede
{
    QString messaggio;
    QString campo;
};

// The seat window's checks in order; joins the phone prefix and, by the same rule, the fax
// prefix into their numbers. prefissoTroppoLungo tells that a prefix did not fit ("errore").
// The e-mail rule's message comes from the program's address check.
std::optional<RifiutoSede> VerificaDatiSede(SedeDocumento& sede, bool* prefissoTroppoLungo = nullptr);

// Writes the holder and seat fields of the document; false when the row is no longer there.
bool ScriviSedeGiustificativo(platform::Contesto& ctx, const QString& progr, const SedeDocumento& sede);

// One row of a picker's list, its cells in the list's column order.
using RigaElenco = QStringList;

// Every seat recorded on the operator's documents, by commune name: code, commune, province,
// CAP, address, prefix, phone, fax prefix, fax, contact person, e-mail.
std::vector<RigaElenco> RigheElencoSediGiust(platform::Contesto& ctx);
// Every invoice of the register by number: number, date, counterpart, description, document
// number, tax code, payment date, total, remaining amount.
std::vector<RigaElenco> RigheElencoFatture(platform::Contesto& ctx);
// Each distinct counterpart and tax code of the register, by name: tax code, name.
std::vector<RigaElenco> RigheElencoRiferimenti(platform::Contesto& ctx);

// True when the cell holds the text as a plain substring, without regard to case (accented
// letters included).
bool ContieneTesto(const QString& cella, const QString& testo);
// The first row from da onwards whose column holds the text; -1 when none does.
int TrovaRiga(const std::vector<RigaElenco>& righe, int colonna, const QString& testo, int da);

} // namespace documents

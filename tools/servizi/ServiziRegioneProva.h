#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "CheckListProva.h"
#include "GuastiProva.h"
#include "PasswordRevisoreProva.h"
#include "TrasmissioniProva.h"
#include "VerbaleRevisoreProva.h"

namespace httplib {
class Server;
}

namespace strumenti {

// How a service of the stand-in answers.
enum class Comportamento
{
    Normale,
    ParolaErrore,        // "ERRORE: ..." in place of the data
    PaginaHtml,          // an HTML error page with status 500
    Troncato,            // the connection drops halfway through the answer
    Lento,               // no answer until the client gives up
    ListaVuota,          // the project list holds no project
    NomePercorso,        // a bundle that names "../" and an absolute path
    NomeSconosciuto,     // a bundle that names a file no program reads
    CollegamentoFallito, // the list service's own failure text
    Rifiutato,           // the identity page: a refusal instead of "RISPOSTA: OK"
    // A bundle whose transfer completes but whose content was cut or padded on the way; the size
    // announced is the whole bundle's.
    TagliatoDopoRiga, // cut at the end of the first record line of its last file
    TagliatoDopoNome, // cut right after the name line of its last file
    ByteInPiu         // one byte more than announced
};

// One request as the stand-in received it.
struct RichiestaRicevuta
{
    std::string percorso;
    std::string corpo;
    std::string tipoContenuto;
    std::string autorizzazione;
};

// A local stand-in of the region's services, speaking their formats: the project lists, the
// reference-table and project bundles (built from the fictional demo data set), and the
// identity login page, behind the bridge (PONTE, SERVIZIOPONTE) the project reload and the flat-rate
// choice's flag, and the support form. It listens on 127.0.0.1 only, over http, or over https with a
// given certificate. Services: "lista", "tabelle", "pratica", "accesso", "ricarica", "leggicif",
// "elencocif40", "scrivicif" (Rifiutato: the write is answered but not recorded).
// The list, the project and the reload answer only the demo set's operator (known by its number,
// 9001, whatever the group typed), with "ERRORE: ..." as the services refuse, and the project service
// sends the chosen project's files only.
class ServiziRegioneProva
{
public:
    static constexpr const char* PercorsoBase = "/vev/rorovaruz-ar/";
    static constexpr const char* PercorsoAccesso = "/anfp_autzelmo/autenticazione/login.aht";
    static constexpr const char* PercorsoAssistenza = "/cgi-bin/fp/upload/form_allegato_bin_upload.cgi";
    static constexpr const char* IdAccesso = "1234567890123456789";
    static constexpr const char* OperatoreSconosciuto = "ERRORE: operatore sconosciuto";
    static constexpr const char* PraticaSconosciuta = "ERRORE: pratica sconosciuta";

    explicit ServiziRegioneProva(const QString& cartellaDemo);
    ~ServiziRegioneProva();
    ServiziRegioneProva(const ServiziRegioneProva&) = delete;
    ServiziRegioneProva& operator=(const ServiziRegioneProva&) = delete;

    // Listens on the port (0: any free one); https when a certificate and its key are given.
    bool Avvia(int porta = 0, const QString& certificato = QString(), const QString& chiave = QString());
    void Ferma();
    int Porta() const { return m_porta; }

    // "http://127.0.0.1:<port>" (or https).
    QString Origine() const;
    QString BasePath() const;
    // The settings-file text of section CONNESSIONE that points a program at this stand-in.
    QString SezioneConnessione() const;

    void ImpostaComportamento(const std::string& servizio, Comportamento comportamento);
    // A crafted answer for every request to the path (a bridge's target path included), in place of
    // its service's own; Guasto::Nessuno gives the service back.
    void ImpostaGuasto(const std::string& percorso, Guasto guasto);
    // Every request to the path is sent on to that address, with that status (302 unless given).
    void ImpostaRinvio(const std::string& percorso, const std::string& destinazione, int stato = 302);
    // The bytes sent so far by the answers without end (Guasto::SenzaFine).
    std::size_t InviatiSenzaFine() const { return m_guasti.InviatiSenzaFine(); }
    std::vector<RichiestaRicevuta> Ricevute() const;

    // The flat-rate choice recorded for the operator ("X" until one is written), and the answer
    // about the projects in state 40 or later ("Via libera" when none blocks a change).
    void ImpostaFlagSceltaCIF(const std::string& flag);
    std::string FlagSceltaCIF() const;
    void ImpostaElencoCIF40(const std::string& elenco);

    // The answers of the normal behaviour, as sent.
    QByteArray ListaPratiche() const;
    QByteArray BundleTabelle() const;
    // The files of that project of the demo set: its activities' lines and the operator's own;
    // empty for a project the set does not hold.
    QByteArray BundlePratica(const QString& numPratica) const;
    // The bundle of the project reload (the fourteen files in the reload's layouts): by default a
    // fictional update of the demo project; a test may replace any file's lines.
    QByteArray BundleRicarica() const;
    void ImpostaFileRicarica(const QString& nome, const QStringList& righe);

    // The auditor-password service (CONNESSIONE/PWDREVISORE).
    PasswordRevisoreProva PasswordRevisore;
    // The version check, the upload and the declarations' bridge target (VERSIONE, UPLOAD, DPS_INVIATE).
    TrasmissioniProva Trasmissioni;
    // The auditor's record, request and certification services.
    VerbaleRevisoreProva Verbale{[this](const QString& pratica) { return BundlePratica(pratica); }};
    // The check-list services (operation data, check-list number, items).
    CheckListProva CheckList;

private:
    Comportamento ComportamentoDi(const std::string& servizio) const;
    void Registra();
    void Annota(const std::string& percorso, const std::string& corpo, const std::string& tipo,
                const std::string& autorizzazione);
    // The refusal the request's operator or project earns ("" when it is one of the demo set's).
    std::string Rifiuto(const std::string& corpo, bool conPratica) const;

    std::unique_ptr<httplib::Server> m_server;
    std::thread m_ascolto;
    std::atomic<bool> m_fermo{false};
    int m_porta = 0;
    bool m_sicuro = false;
    mutable std::mutex m_blocco;
    std::map<std::string, Comportamento> m_comportamenti;
    GuastiProva m_guasti;
    std::vector<RichiestaRicevuta> m_ricevute;
    std::string m_flagCIF = "X";
    std::string m_elencoCIF40 = "Via libera";
    QByteArray m_tabelle;
    // The demo set's operators' numbers, its projects' list entries and bundles by project.
    QStringList m_operatori;
    QByteArray m_lista;
    std::map<QString, QByteArray> m_pratiche;
    std::vector<std::pair<QString, QStringList>> m_ricarica;
};

// A self-signed certificate for 127.0.0.1 and its key, as PEM files (for the https stand-in).
bool CreaCertificatoAutofirmato(const QString& certificato, const QString& chiave);

} // namespace strumenti

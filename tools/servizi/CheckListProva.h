#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include <QString>
#include <QStringList>

namespace strumenti {

class ServerProva;

enum class Comportamento;

// The check-list services of the stand-in: an operation's master data (SCARICOANAGOPERAZIONE), the
// project's check-list number (SCARICO_NUM_CHECK_LIST) and the bundle of an operation's control
// items (SCARICO_ITEM_CHECK_LIST, one file "ListaCheck.txt" of clearly invented controls). The
// operations known are the demo set's (their ids from QV_CodiceCUPeIdOperazione.txt) and those a
// test adds. Each service fails as its Comportamento says ("anagoperazione", "numchecklist",
// "itemchecklist": ParolaErrore, PaginaHtml, Lento).
class CheckListProva
{
public:
    static constexpr const char* PercorsoAnagrafica = "TORVEXIN/serTORVEXIN_AnagOperazione.jsp";
    static constexpr const char* PercorsoNumero = "TORVEXIN/serTORVEXIN_NumCheckList.jsp";
    static constexpr const char* PercorsoVoci = "TORVEXIN/serTORVEXIN_ItemCheckList.jsp";

    // The demo set's operations, read from its folder.
    void CaricaDemo(const QString& cartellaDemo);
    // The master-data record answered for an operation id (fields 0 to 6, "#...#," joined).
    void ImpostaOperazione(long id, const QString& record);
    // The check-list number answered ("0": the server has none; any text goes as field 0).
    void ImpostaNumero(const QString& numero);
    // The lines of "ListaCheck.txt"; an empty list sends the file without records.
    void ImpostaRigheLista(const QStringList& righe);
    static QStringList RigheListaDemo();

    // The settings-file lines of section CONNESSIONE under the services' base address.
    static QString Chiavi();
    // Adds the services; comportamento tells how each answers, annota records each request.
    void Registra(ServerProva& server, const std::string& base, const std::atomic<bool>& fermo,
                  std::function<Comportamento(const std::string&)> comportamento,
                  std::function<void(const std::string& percorso, const std::string& corpo,
                                     const std::string& tipo, const std::string& autorizzazione)>
                      annota);

private:
    mutable std::mutex m_blocco;
    std::map<long, QString> m_operazioni;
    QString m_numero = QStringLiteral("4711");
    QStringList m_righe = RigheListaDemo();
};

} // namespace strumenti

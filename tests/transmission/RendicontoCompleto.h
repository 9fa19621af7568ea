#pragma once

#include "RendicontoDiProva.h"

namespace prova {

// The final report of activity 501 made complete for the definitive print: the final statement
// compiled and recognised for every approved macro cost item.
class RendicontoCompleto : public RendicontoDiProva
{
public:
    explicit RendicontoCompleto(const QStringList& argomenti = {},
                                const QString& ini = QStringLiteral("[BaseDati]\nDatabase=\n"))
        : RendicontoDiProva(argomenti, ini)
    {
        Esegui("INSERT INTO SpeseIter (IdAttivita, StatoAvanzamento) VALUES (501, 40), (501, 60)");
        Esegui("INSERT INTO Corsi_Spese_Approvate (IdAttivita, Cod_MacroVoce, Cod_VoceCosto, "
               "StatoAvanzamentoSpesa, Tot_Euro) VALUES (501, 17, 1, 10, 600), (501, 18, 2, 10, 400), (501, "
               "60, 1, 10, 100)");
    }
};

} // namespace prova

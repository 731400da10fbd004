// The rows of one entity table for the web data service's copy of the competition: the
// entities changed since the last upload of that table and the keys whose old rows must be
// removed (the changed entities and those deleted since), handed as one batch to the web
// layer's uploader (services/web_services.h, LotBaseWeb). The formula's tables are replaced
// whole for the competition, the others key by key.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace valdore {

class TFicheEntites;

// The batch of the table: the number of rows and deleted keys put in it (0: nothing sent),
// or -1 on failure with the error text set ("ERROR 636 TOP ElementsAEnvoyerSurBrivo " and
// the class name). The class's `cles_supprimees` is cleared once its keys are in the batch,
// and left for the next upload while a deletion is in progress or in full-upload mode.
int lignes_pour_base_web(TFicheEntites& t, std::string& erreur);

// The default web pages of one suite of tables whose first table has N places and last M
// (names made by `nom` from a size): one page from the first to the last table, cut in two
// pages after the table of size D when the suite has more than 4 levels; then one page from
// each table of 5 or more places from which the losers' series starts (`debut_battus`) to
// `dernier_battus` of it. Pairs (first table, last table), in order, each first table once.
std::vector<std::pair<std::string, std::string>> pages_web_suite(
    int premier, int dernier, const std::function<std::string(int taille)>& nom,
    const std::function<bool(int taille)>& debut_battus,
    const std::function<std::string(int taille)>& dernier_battus);

// "tableaux web par defaut": every row of the web-file table deleted without question, the
// default pages of every suite of natural progression added, the table sorted.
void tableaux_web_par_defaut(TFicheEntites& t);

}  // namespace valdore

// Two leagues, and clubs and fencers made in them, in the tables of the nations, leagues,
// clubs, fencers and referees: the set-up of the merge tests.
#pragma once

#include "entities/entity_fixture.h"

#include <string>

namespace valdore::essai {

class Fusion : public TablesEssai {
 protected:
  void SetUp() override {
    TablesEssai::SetUp();
    effacer_dialogues_affiches();
    fixer_alphabet_latin(true);
    for (const char* c : {"nation", "ligue", "club", "tireur", "arbitre"}) table(c);
    nord = entite("ligue", "[nom \"NORD\"]");
    sud = entite("ligue", "[nom \"SUD\"]");
    t("ligue").inserer_ligne(nord);
    t("ligue").inserer_ligne(sud);
  }
  TFicheEntites& t(const char* c) { return *fiche_table(StrToSym(c)); }
  Alo* club(const char* nom, Alo* ligue) {
    Alo* c = entite("club", std::string("[nom \"") + nom + "\"]");
    put_prop(c, ligue, StrToSym("ligue1"));
    t("club").inserer_ligne(c);
    return c;
  }
  Alo* tireur(const char* nom, Alo* club) {
    Alo* e = entite("tireur", std::string("[nom \"") + nom + "\"]");
    put_prop(e, club, StrToSym("club1"));
    put_prop(e, get_prop(club, StrToSym("ligue1")), StrToSym("ligue1"));
    t("tireur").inserer_ligne(e);
    return e;
  }
  Alo* nord = nullptr;
  Alo* sud = nullptr;
};

}  // namespace valdore::essai

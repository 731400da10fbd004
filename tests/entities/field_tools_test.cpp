// Field tools: bib numbers by key from the first number (and its convention), identifiers,
// the rank for the unranked, short names and their duplicates, the size of short names.
#include "base/texts.h"
#include "competition/options.h"
#include "entities/entity_fixture.h"
#include "entities/field_tools.h"
#include "support/shown_dialogs.h"

namespace valdore {
namespace {

// These tests run the tools that fill fields across a whole table of fencers, then read the stored
// properties back from the entities or from the competition. A tool that asks a question takes its
// reply from the queue in dialogues_, so the reply is added before the call that uses it. Tests
// that need fencers insert them into the table behind t_, whose entities are read from row 1 up.
class OutilsChamps : public essai::TablesEssai {
 protected:
  void SetUp() override {
    TablesEssai::SetUp();
    effacer_dialogues_affiches();
    fixer_alphabet_latin(true);
    table("club");
    table("nation");
    t_ = &table("tireur");
  }
  void remplir(int n) {
    for (int i = 0; i < n; ++i)
      t_->inserer_ligne(entite("tireur", "[nom \"N" + std::to_string(i) + "\"] [prenom \"P\"]"));
  }
  TFicheEntites* t_ = nullptr;
};

TEST_F(OutilsChamps, ConventionalFirstBibNumbers) {
  struct Cas {
    const char *arme, *sexe, *type;
    int premier;
  };
  // Weapons lie a thousand apart, women add 500 and teams add 4000: sabre 3001 + 500 gives 3501,
  // and 4000 more gives 7501. The mixed weapon simply starts at 1.
  for (const Cas& c : {Cas{"fleuret", "masculin", "individuelle", 1001},
                       Cas{"fleuret", "feminin", "individuelle", 1501},
                       Cas{"epee", "masculin", "individuelle", 2001},
                       Cas{"sabre", "feminin", "individuelle", 3501},
                       Cas{"fleuret", "masculin", "par_equipes", 5001},
                       Cas{"sabre", "feminin", "par_equipes", 7501},
                       Cas{"mixte", "masculin", "individuelle", 1}}) {
    put_prop(competition_, StrToSym(c.arme), StrToSym("arme"));
    put_prop(competition_, StrToSym(c.sexe), sym_sexe());
    put_prop(competition_, StrToSym(c.type), StrToSym("type_compe"));
    EXPECT_EQ(premier_dossard_convention(), c.premier) << c.arme << " " << c.sexe << " " << c.type;
  }
}

TEST_F(OutilsChamps, BibNumbersFollowTheKeys) {
  remplir(20);
  // Row order is not key order.
  t_->supprimer_ligne_entite(1);
  // From 1001, a number is the key plus 1000, so the deleted fencer leaves a gap that is not
  // closed up.
  dialogues_.ajouter_reponse(repondre_champs({"1001"}));
  mettre1Click(*t_);
  for (int r = 1; r < t_->nb_lignes(); ++r) {
    Alo* e = t_->entite(r);
    EXPECT_EQ(EntToInt(get_prop(e, StrToSym("dossard"))), EntToInt(get_prop(e, sym_cle())) + 1000);
  }
  Alo* e17 = nullptr;
  // Searched by key, because a row index says nothing sure about the key after the deletion.
  for (int r = 1; r < t_->nb_lignes(); ++r)
    if (EntToInt(get_prop(t_->entite(r), sym_cle())) == 17) e17 = t_->entite(r);
  EXPECT_EQ(EntToInt(get_prop(e17, StrToSym("dossard"))), 1017);
  EXPECT_EQ(EntToInt(get_prop(competition_, StrToSym("prem_dossard"))), 1001);
  // The prompt names the convention, and warns when the proposal does not follow it.
  EXPECT_NE(invite_premier_dossard(1001).find("NE SUIT PAS"), std::string::npos);
  // The fixture's competition must have a convention other than 1001, or the check above would
  // find no warning.
  EXPECT_EQ(invite_premier_dossard(premier_dossard_convention()).find("NE SUIT PAS"),
            std::string::npos);
  // Asked again: no keeps them.
  dialogues_.ajouter_reponse(repondre(resultats::non));
  mettre1Click(*t_);
  EXPECT_EQ(EntToInt(get_prop(e17, StrToSym("dossard"))), 1017);
  dialogues_.ajouter_reponse(repondre(resultats::oui));
  // Clearing asks for a yes as well, and leaves the property null rather than a zero number.
  effacer1Click(*t_);
  EXPECT_FALSE(get_prop(e17, StrToSym("dossard")));
}

TEST_F(OutilsChamps, IdentifiersAndRanksForTheUnranked) {
  remplir(3);
  put_prop(t_->entite(2), StrToChaine("X9"), StrToSym("id"));
  // The result counts the identifiers added: two of three fencers, as the one holding X9 is left
  // alone.
  EXPECT_EQ(completer_ids(StrToSym("tireur")), 2);
  EXPECT_EQ(get_prop_texte(t_->entite(1), StrToSym("id")), "VLD1");
  EXPECT_EQ(get_prop_texte(t_->entite(2), StrToSym("id")), "X9");
  EXPECT_EQ(completer_ids(StrToSym("arbitre")), 0);
  EXPECT_EQ(id_ou_cle(nullptr), nullptr);

  EXPECT_EQ(serie_max(*t_), -1);
  put_prop(t_->entite(1), IntToEnt(40), StrToSym("serie"));
  int vu = -2;
  dialogues_.ajouter_reponse(repondre_champs({}));  // takes the proposal
  // With 40 as the highest rank the proposal is 40 + 1 = 41, given to the unranked while 40 stays
  // as it was.
  EXPECT_TRUE(rang_aux_non_classes(*t_, -1));
  vu = EntToInt(get_prop(t_->entite(2), StrToSym("serie")));
  EXPECT_EQ(vu, 41);
  EXPECT_EQ(EntToInt(get_prop(t_->entite(1), StrToSym("serie"))), 40);
  dialogues_.ajouter_reponse(ReponseDialogue::annuler());
  EXPECT_FALSE(rang_aux_non_classes(*t_, 5));
}

TEST_F(OutilsChamps, ShortNamesAndTheirDuplicates) {
  t_->inserer_ligne(entite("tireur", "[nom \"DUPONT\"] [prenom \"Jean\"]"));
  t_->inserer_ligne(entite("tireur", "[nom \"DUPONT\"] [prenom \"Jeanne\"]"));
  t_->inserer_ligne(entite("tireur", "[nom \"MARTIN\"] [prenom \"Luc\"]"));
  put_prop(t_->entite(3), StrToChaine("dupont j."), StrToSym("NomSur10"));
  // Row 3 already has a short name and keeps it, lower case included; only the missing ones are
  // made.
  calculer_noms_courts(*t_, false);
  EXPECT_EQ(get_prop_texte(t_->entite(3), StrToSym("NomSur10")), "dupont j.");
  EXPECT_FALSE(get_prop_texte(t_->entite(1), StrToSym("NomSur10")).empty());
  // Names that differ only in case are one pair.
  put_prop(t_->entite(1), StrToChaine("DUPONT J."), StrToSym("NomSur10"));
  put_prop(t_->entite(2), StrToChaine("DUPONT JE"), StrToSym("NomSur10"));
  // Rows 1 and 3 now match without regard to case, while "DUPONT JE" matches neither: one pair.
  EXPECT_EQ(ChercherDoublonsCourtsClick(*t_, false), 1);
  EXPECT_NE(essai::message_dernier_dialogue().find(": 1"), std::string::npos);
}

TEST_F(OutilsChamps, TheSizeOfShortNamesIsClamped) {
  remplir(1);
  fixer_taille_noms_courts(10);
  // Widths are held between 10 and 20: 25 becomes 20 and, further down, 5 becomes 10. The option
  // and the competition's property must agree.
  dialogues_.ajouter_reponse(repondre_champs({"25"}));
  Tailledesnomscourts1Click(*t_);
  EXPECT_EQ(taille_noms_courts_option(), 20);
  EXPECT_EQ(EntToInt(get_prop(competition_, StrToSym("TailleNomsCourts"))), 20);
  dialogues_.ajouter_reponse(repondre_champs({"5"}));
  Tailledesnomscourts1Click(*t_);
  EXPECT_EQ(taille_noms_courts_option(), 10);
  // The width is an option outside the fixture, so it is put back even if a check above failed.
  fixer_taille_noms_courts(10);
}

}  // namespace
}  // namespace valdore

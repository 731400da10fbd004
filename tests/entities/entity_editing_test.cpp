// Adding, modifying and deleting entities: defaults of new entities, the duplicate refusal
// and dialogue, the propagation of affiliation changes, modification stamps by station
// role, status changes, the entry actions of the window and the deletion test.
#include "base/code_page.h"
#include "base/texts.h"
#include "entities/entity_editing.h"
#include "entities/entity_fixture.h"
#include "entities/field_values.h"
#include "entities/windows/table_view.h"
#include "lang/symbol_lookup.h"
#include "services/network_services.h"
#include "services/pool_services.h"
#include "ui/dialog_window.h"

namespace valdore {
namespace {

// An entry form that does what the user would: on a new record it makes an entity with the
// given fields and adds it; on an existing one it applies the change and accepts it.
struct SaisieEssai : Fiche, FormulaireSaisie {
  TFicheEntites* table;
  std::function<void(Alo*)> changer;
  // What the last initSaisie left in the table: the new entity, the existing one returned in its
  // place when an addition is refused, or null after a refused modification.
  Alo* stockee = nullptr;
  int ouvertures = 0;
  // Read while the form is open, because the caller lifts the lock on the status field again
  // afterwards and a later look would miss it.
  bool statut_bloque_pendant = false;
  SaisieEssai(TFicheEntites* t, std::function<void(Alo*)> c)
      : Fiche("FicheSaisie"), table(t), changer(std::move(c)) {}
  void placer(int gauche, int haut) override { fixer_position(gauche, haut); }
  void montrer_saisie() override { montrer_modal(); }
  // Plays the whole entry in one call, with no event loop: it notes the status lock, then adds or
  // modifies through the same ajouterEntite and modifierEntite that the tests call directly. Both
  // run with their duplicate tests, so a dialog may appear from inside this call.
  void initSaisie(Alo* e, bool nouveau, int) override {
    ++ouvertures;
    Alo* statut = description_champ(table->classe_table, sym("status"));
    statut_bloque_pendant = get_prop(statut, sym("saisie_bloquee")) == sym_vrai();
    if (nouveau) {
      Alo* n = nouvel_objet(table->classe_table);
      changer(n);
      stockee = ajouterEntite(table, n, true);
      // Any result other than n means the table did not take it, so n still belongs to this form
      // and is freed here. An accepted n belongs to the table and must not be freed.
      if (stockee != n) liberer(n);
    } else {
      // The change is made on the stored entity itself, before modifierEntite judges it. A refusal
      // gives null in stockee, but this form does not put the old field values back.
      changer(e);
      put_prop(e, sym_vrai(), sym("modifie"));
      stockee = modifierEntite(table, e) ? e : nullptr;
    }
  }
  Alo* derniere_entite() const override { return stockee; }
};

class EditionEntites : public essai::TablesEssai {
 protected:
  // Installs the test entry form; the last one made is kept in saisie_.
  void saisie(std::function<void(Alo*)> changer) {
    // Replaces the factory that the click handlers use to get their form. The change is captured
    // by value, since the factory runs long after this method has returned.
    installer_fabrique_saisie(
        [this, changer](Symbole*, Alo*, TFicheEntites* t, const std::string&, const std::string&) {
          auto f = std::make_unique<SaisieEssai>(t, changer);
          // Taken before ownership leaves with the return. The pointer is usable only as long as
          // the receiver keeps the form.
          saisie_ = f.get();
          return f;
        });
  }
  // The message lines of the dialogs shown, joined by "|".
  static std::string dialogue(size_t i) {
    // The at() call throws when fewer dialogs were shown than the test expects, so a missing
    // dialog fails the test instead of reading past the end.
    std::string r;
    for (const std::string& l : dialogues_affiches().at(i).lignes) r += (r.empty() ? "" : "|") + l;
    return r;
  }
  // Stays null until the factory has made a form, so a null here after a click shows that the
  // action stopped before any entry was opened.
  SaisieEssai* saisie_ = nullptr;
};

TEST_F(EditionEntites, ANewEntityHasTheDefaultsOfItsClass) {
  // Cleared first, so that finding the flag set further down can only come from nouvel_objet,
  // which marks the class as modified and not just the entity.
  put_prop(sym("tireur"), nullptr, sym("modifie"));
  Alo* e = nouvel_objet(sym("tireur"));
  EXPECT_EQ(get_prop(e, sym_classe()), sym("tireur"));
  EXPECT_EQ(get_prop(e, sym("presence")), sym("present"));
  EXPECT_EQ(get_prop(e, sym("status")), sym("normal"));
  EXPECT_EQ(get_prop(e, sym("lateralite")), sym("inconnu"));
  // A new object has no key and is not counted among the entities of its class until a table takes
  // it. That is also why the test has to free it itself.
  EXPECT_EQ(get_prop(e, sym_cle()), nullptr);
  EXPECT_EQ(get_prop(sym("tireur"), sym("modifie")), sym_vrai());
  EXPECT_EQ(nb_entites(sym("tireur")), 0);
  liberer(e);
}

TEST_F(EditionEntites, AdditionRefusesExactDuplicatesAndSelectsTheExistingOne) {
  TFicheEntites& clubs = table("club");
  TFicheEntites& tireurs = table("tireur");
  Alo* club = ajouterEntite(&clubs, entite("club", "[nom \"PARIS\"]"), true);
  auto fencer = [&](const char* nom) {
    Alo* e = entite("tireur", std::string("[nom \"") + nom + "\"] [prenom \"Jean\"]");
    put_prop(e, club, sym("club1"));
    return e;
  };
  Alo* dupont = ajouterEntite(&tireurs, fencer("DUPONT"), true);
  ajouterEntite(&tireurs, fencer("MARTIN"), true);
  // Each addition selects its row. Row 0 holds no entity, so the second fencer is on row 2, and
  // the refusal below has to move the selection back to row 1.
  ASSERT_EQ(vue_table(tireurs).StringGrid1.ligne(), 2);
  // Differs from the stored DUPONT only by case, which the exact test ignores; first name and club
  // are the same.
  Alo* double_ = fencer("Dupont");
  EXPECT_EQ(ajouterEntite(&tireurs, double_, true), dupont);
  EXPECT_EQ(tireurs.nb_lignes(), 3);
  EXPECT_EQ(vue_table(tireurs).StringGrid1.ligne(), 1);
  ASSERT_EQ(dialogues_affiches().size(), 1u);
  EXPECT_NE(dialogue(0).find(texte("est_deja_table")), std::string::npos);
  // With the test off the same entity goes in.
  EXPECT_EQ(ajouterEntite(&tireurs, double_, false), double_);
  // Row 0 plus three fencers. The entity refused a moment ago now belongs to the table, so unlike
  // the refused club below it is not freed here.
  EXPECT_EQ(tireurs.nb_lignes(), 4);

  // Clubs are no base table: the duplicate is refused without a message.
  Alo* autre = entite("club", "[nom \"paris\"]");
  EXPECT_EQ(ajouterEntite(&clubs, autre, true), club);
  EXPECT_EQ(clubs.nb_lignes(), 2);
  EXPECT_EQ(dialogues_affiches().size(), 1u);
  // A refused addition leaves the entity with the caller.
  liberer(autre);
}

TEST_F(EditionEntites, ModificationsIntoDuplicatesAreRefusedOrQuestioned) {
  TFicheEntites& clubs = table("club");
  TFicheEntites& t = table("tireur");
  Alo* club = ajouterEntite(&clubs, entite("club", "[nom \"PARIS\"]"), true);
  for (const char* n : {"DUPONT", "MARTIN"}) {
    Alo* e = entite("tireur", std::string("[nom \"") + n + "\"] [prenom \"Jean\"]");
    put_prop(e, club, sym("club1"));
    // Inserted directly, without the duplicate test of ajouterEntite, so no dialog is shown before
    // the modifications under test.
    t.inserer_ligne(e);
  }
  Alo* martin = t.entite(2);
  // modifierEntite is given no row number; the row being modified is selected beforehand, as it is
  // when the user works in the window.
  vue_table(t).StringGrid1.selectionner(0, 2);
  // Exactly another fencer: warning, refused.
  put_prop(martin, StrToChaine("DUPONT"), sym_nom());
  EXPECT_FALSE(modifierEntite(&t, martin));
  ASSERT_EQ(dialogues_affiches().size(), 1u);
  EXPECT_EQ(dialogues_affiches()[0].lignes.at(0), majuscules(texte("changer_nom")));
  EXPECT_NE(dialogue(0).find(texte("deja_table") + " :|DUPONT"), std::string::npos) << dialogue(0);
  // One letter away from another fencer of the club: a question; no keeps the change.
  put_prop(martin, StrToChaine("DUPONS"), sym_nom());
  // Answers are queued before the call that asks. The question is whether this is the same fencer:
  // no lets the modification through, yes refuses it. Asking twice about the same name also shows
  // that the first answer is not remembered.
  dialogues_.ajouter_reponse(repondre(resultats::non));
  EXPECT_TRUE(modifierEntite(&t, martin));
  dialogues_.ajouter_reponse(repondre(resultats::oui));
  EXPECT_FALSE(modifierEntite(&t, martin));
  // One warning for the exact duplicate and one question for each of the two near ones. The count
  // must still be 3 after the last modification, which asks nothing.
  ASSERT_EQ(dialogues_affiches().size(), 3u);
  EXPECT_NE(dialogue(2).find(texte("modif")), std::string::npos);
  EXPECT_NE(dialogue(2).find(texte("on_a_ici") + " :|DUPONS"), std::string::npos) << dialogue(2);
  // Its own row is never its duplicate.
  put_prop(martin, StrToChaine("MARTIN"), sym_nom());
  EXPECT_TRUE(modifierEntite(&t, martin));
  EXPECT_EQ(dialogues_affiches().size(), 3u);
}

TEST_F(EditionEntites, AChangedAffiliationReachesEveryEntityThatBelongsToIt) {
  TFicheEntites& nations = table("nation");
  TFicheEntites& ligues = table("ligue");
  TFicheEntites& clubs = table("club");
  TFicheEntites& tireurs = table("tireur");
  TFicheEntites& arbitres = table("arbitre");
  Alo* fra = ajouterEntite(&nations, entite("nation", "[nom \"FRA\"]"), true);
  Alo* ita = ajouterEntite(&nations, entite("nation", "[nom \"ITA\"]"), true);
  Alo* ligue = entite("ligue", "[nom \"NORD\"]");
  put_prop(ligue, fra, sym("nation1"));
  ajouterEntite(&ligues, ligue, true);
  Alo* club = entite("club", "[nom \"LILLE\"]");
  // The nation is stored on the club and on each person as well as on the league, not looked up
  // through it. These copies are what a change of the league has to update.
  put_prop(club, ligue, sym("ligue1"));
  put_prop(club, fra, sym("nation1"));
  ajouterEntite(&clubs, club, true);
  auto personne = [&](TFicheEntites& t, const char* classe, const char* nom) {
    Alo* e = entite(classe, std::string("[nom \"") + nom + "\"]");
    put_prop(e, club, sym("club1"));
    put_prop(e, ligue, sym("ligue1"));
    put_prop(e, fra, sym("nation1"));
    t.inserer_ligne(e);
    return e;
  };
  Alo* tireur = personne(tireurs, "tireur", "A");
  Alo* arbitre = personne(arbitres, "arbitre", "B");
  // The insertions may already have asked for a deferred save; from zero, a pending save can only
  // come from the propagation.
  tireurs.nb_sauvegardes_differees = 0;

  // The league moves to another nation.
  put_prop(ligue, ita, sym("nation1"));
  vue_table(ligues).StringGrid1.selectionner(0, 1);
  ASSERT_TRUE(modifierEntite(&ligues, ligue));
  EXPECT_EQ(get_prop(club, sym("nation1")), ita);
  EXPECT_EQ(get_prop(tireur, sym("nation1")), ita);
  EXPECT_EQ(get_prop(arbitre, sym("nation1")), ita);
  // The changed fencers are saved with their table, and their cells show the new nation.
  EXPECT_TRUE(a_sauvegarde_differee(&tireurs));
  // The column is searched by its field rather than by a fixed number, so the check does not
  // depend on the column order. It proves that the grid cell was redrawn, not only the property
  // changed.
  bool vue = false;
  for (int c = 0; c < vue_table(tireurs).StringGrid1.nb_colonnes(); ++c)
    vue = vue || (tireurs.champ_colonne(c) == sym("nation1") &&
                  vue_table(tireurs).StringGrid1.cellule(c, 1) == "ITA");
  EXPECT_TRUE(vue);

  // A club moves to another league: its fencers take the league and its nation.
  Alo* sud = entite("ligue", "[nom \"SUD\"]");
  put_prop(sud, fra, sym("nation1"));
  ajouterEntite(&ligues, sud, true);
  put_prop(club, sud, sym("ligue1"));
  // The first half left the club, like its fencer, with ITA. The club gets both its new league and
  // that league's nation here, so what is tested is the copy from club to fencer: NORD and ITA
  // become SUD and FRA.
  put_prop(club, fra, sym("nation1"));
  vue_table(clubs).StringGrid1.selectionner(0, 1);
  ASSERT_TRUE(modifierEntite(&clubs, club));
  EXPECT_EQ(get_prop(tireur, sym("ligue1")), sud);
  EXPECT_EQ(get_prop(tireur, sym("nation1")), fra);
}

TEST_F(EditionEntites, StampsFollowTheRoleOfTheStation) {
  TFicheEntites& t = table("club");
  t.inserer_ligne(entite("club", "[nom \"A\"]"));
  t.inserer_ligne(entite("club", "[nom \"B\"]"));
  Alo* a = t.entite(1);
  // Inserting the two clubs may have raised both counters, so they start again from zero to count
  // the effect of one stamp.
  t.nb_sauvegardes_differees = t.nb_copies_differees = 0;
  const int32_t avant = EntToInt(get_prop(sym("club"), sym("NoDerModif")));
  marquer_modification(sym("club"), a);
  const std::string tampon = AloToTexte(get_prop(a, sym("date_OED")));
  // Entity and class receive the same stamp, and the class also counts its modifications in
  // NoDerModif.
  EXPECT_EQ(AloToTexte(get_prop(sym("club"), sym("date_OED"))), tampon);
  EXPECT_EQ(EntToInt(get_prop(sym("club"), sym("NoDerModif"))), avant + 1);
  EXPECT_EQ(t.nb_sauvegardes_differees, 1);
  EXPECT_EQ(t.nb_copies_differees, 1);
  // The symbol in place of an entity stamps every row of the table with one common value. It must
  // differ from the stamp made just before, even though the two calls follow each other at once.
  marquer_modification(sym("club"), sym("tous"));
  EXPECT_EQ(AloToTexte(get_prop(t.entite(2), sym("date_OED"))),
            AloToTexte(get_prop(a, sym("date_OED"))));
  EXPECT_NE(AloToTexte(get_prop(a, sym("date_OED"))), tampon);

  // An auxiliary station only dates the entity; a sending auxiliary does nothing.
  const std::string date_avant = AloToTexte(get_prop(a, sym("date_OED")));
  t.nb_sauvegardes_differees = 0;
  fixer_mode_auxiliaire(true);
  marquer_modification(sym("club"), a);
  EXPECT_EQ(AloToTexte(get_prop(a, sym("date_OED"))), date_avant);
  EXPECT_TRUE(est_decimal(get_prop(a, sym("DateModif"))));
  // Day 40000 falls in July 2009, so a real clock value passes while a zero or a bare time of day
  // does not.
  EXPECT_GT(DecToReal(get_prop(a, sym("DateModif"))), 40000.0);  // days since 1899
  EXPECT_EQ(t.nb_sauvegardes_differees, 0);
  // Removed so that the last check would notice a new date written in sending mode, instead of
  // finding the old one.
  put_prop(a, nullptr, sym("DateModif"));
  fixer_mode_envoi_aux(true);
  marquer_modification(sym("club"), a);
  EXPECT_EQ(get_prop(a, sym("DateModif")), nullptr);
}

// Stands in for the network and keeps the texts sent. The header ends with a line break and the
// footer does not, so the break after the closing tag in the captured text is added by the sending
// code.
struct ReseauEnregistre : ServicesReseau {
  std::vector<std::string> envoyes;
  void envoyer_resultat_au_principal(const std::string& t) override { envoyes.push_back(t); }
  std::string entete_xml_rivirer(const std::string& d) override { return "<" + d + ">\r\n"; }
  std::string fin_xml_rivirer(const std::string& d) override { return "</" + d + ">"; }
};

TEST_F(EditionEntites, AFencerModifiedOnAnAuxiliaryStationIsSentToTheMainComputer) {
  ReseauEnregistre reseau;
  installer_services_reseau(&reseau);
  TFicheEntites& t = table("tireur");
  t.inserer_ligne(entite("tireur", "[nom \"A\"] [prenom \"Jean\"]"));
  Alo* a = t.entite(1);
  const std::string tampon = AloToTexte(get_prop(a, sym("date_OED")));
  fixer_mode_auxiliaire(true);
  saisie([](Alo* e) { put_prop(e, StrToChaine("Paul"), sym("prenom")); });
  vue_table(t).StringGrid1.selectionner(0, 1);
  modifier1Click(t);
  // Uninstalled before the first ASSERT, which leaves the test at once on failure; the services
  // would otherwise keep a pointer to a local object that is gone.
  installer_services_reseau(nullptr);
  ASSERT_NE(saisie_, nullptr);
  EXPECT_TRUE(saisie_->statut_bloque_pendant);  // the status cannot be changed there
  // The lock is set on the field description, which the whole class shares, so it has to be lifted
  // once the form is done or the status would stay locked for later entries.
  EXPECT_NE(get_prop(description_champ(sym("tireur"), sym("status")), sym("saisie_bloquee")),
            sym_vrai());
  EXPECT_EQ(AloToTexte(get_prop(a, sym("date_OED"))), tampon);
  EXPECT_TRUE(get_prop(a, sym("DateModif")));
  ASSERT_EQ(reseau.envoyes.size(), 1u);
  const std::string& xml = reseau.envoyes[0];
  // 19 characters: 9 for the opening tag, 2 for the line break, 4 of indentation and the first 4
  // of the fencer's element. The 12 at the end are the closing tag of 10 and its line break.
  EXPECT_EQ(xml.substr(0, 19), "<Tireurs>\r\n    <tir");
  EXPECT_NE(xml.find("Paul"), std::string::npos);
  EXPECT_EQ(xml.substr(xml.size() - 12), "</Tireurs>\r\n");
}

TEST_F(EditionEntites, StatusChangesAreStoredShownAndStampedOnce) {
  TFicheEntites& t = table("tireur");
  t.inserer_ligne(entite("tireur", "[nom \"A\"] [status normal] [medical non]"));
  Alo* a = t.entite(1);
  const std::string tampon = AloToTexte(get_prop(a, sym("date_OED")));
  changer_statut(a, sym("normal"));  // nothing changes: no stamp
  EXPECT_EQ(AloToTexte(get_prop(a, sym("date_OED"))), tampon);
  changer_statut_medical(a, sym("abandon"), sym("oui"));
  EXPECT_EQ(get_prop(a, sym("status")), sym("abandon"));
  EXPECT_EQ(get_prop(a, sym("medical")), sym("oui"));
  EXPECT_NE(AloToTexte(get_prop(a, sym("date_OED"))), tampon);
  // The status is already abandon, yet the call still has work to do: an unchanged status alone is
  // not enough to return early, the medical flag must be no as well.
  changer_statut(a, sym("abandon"));  // the medical flag goes back to no
  EXPECT_EQ(get_prop(a, sym("medical")), sym("non"));
}

TEST_F(EditionEntites, WhatMayBeDeleted) {
  TFicheEntites& clubs = table("club");
  TFicheEntites& tireurs = table("tireur");
  TFicheEntites& arbitres = table("arbitre");
  Alo* club = ajouterEntite(&clubs, entite("club", "[nom \"PARIS\"]"), true);
  Alo* libre = ajouterEntite(&clubs, entite("club", "[nom \"LIBRE\"]"), true);
  Alo* absent =
      ajouterEntite(&tireurs, entite("tireur", "[nom \"ABSENT\"] [presence absent]"), true);
  Alo* present =
      ajouterEntite(&tireurs, entite("tireur", "[nom \"PRESENT\"] [presence present]"), true);
  Alo* en_compe = ajouterEntite(
      &tireurs, entite("tireur", "[nom \"DANS\"] [presence absent] [dans_compe vrai]"), true);
  Alo* bloque = ajouterEntite(
      &tireurs, entite("tireur", "[nom \"BLOQUE\"] [presence absent] [nonSuppr vrai]"), true);
  // A referee with a pool count above zero is kept, whereas the one with 0 may go.
  Alo* arbitre_poule =
      ajouterEntite(&arbitres, entite("arbitre", "[nom \"POULE\"] [poules 1]"), true);
  Alo* arbitre = ajouterEntite(&arbitres, entite("arbitre", "[nom \"ARBITRE\"] [poules 0]"), true);
  put_prop(arbitre, club, sym("club1"));
  struct Cas {
    TFicheEntites* table;
    Alo* e;
    // present_permis only lifts the refusal for fencers marked present. The cases refused with it
    // set to true show that a fencer in the competition, a nonSuppr mark, a referee's pools and a
    // club in use each block the deletion by themselves.
    bool present_permis, attendu;
  };
  for (const Cas& c :
       {Cas{&tireurs, absent, false, true}, Cas{&tireurs, present, false, false},
        Cas{&tireurs, present, true, true}, Cas{&tireurs, en_compe, true, false},
        Cas{&tireurs, bloque, true, false}, Cas{&arbitres, arbitre_poule, true, false},
        Cas{&arbitres, arbitre, true, true}, Cas{&clubs, club, true, false},
        Cas{&clubs, libre, true, true}})
    EXPECT_EQ(peut_supprimer(c.table, c.e, c.present_permis, false), c.attendu) << AloToTexte(c.e);
  EXPECT_TRUE(dialogues_affiches().empty());  // no report asked
  // With the report: the club's message names the referee that uses it.
  EXPECT_FALSE(peut_supprimer(&clubs, club, true, true));
  ASSERT_EQ(dialogues_affiches().size(), 1u);
  EXPECT_NE(dialogue(0).find(texte("pas_supp")), std::string::npos);
  EXPECT_NE(dialogue(0).find("ARBITRE"), std::string::npos);
  EXPECT_EQ(entite_qui_utilise(club, sym("arbitre")), arbitre);
  EXPECT_EQ(entite_qui_utilise(libre, sym("arbitre")), nullptr);
  EXPECT_FALSE(peut_supprimer(&tireurs, en_compe, true, true));
  EXPECT_NE(dialogue(1).find(texte("car_compe")), std::string::npos);
  EXPECT_FALSE(peut_supprimer(&tireurs, bloque, true, true));
  EXPECT_EQ(dialogue(2), texte("non_supprimable_now"));
}

TEST_F(EditionEntites, TheAddButtonRunsTheEntryThenTheTableTools) {
  TFicheEntites& t = table("tireur");
  int tris = 0, fusions = 0;
  // Both hooks count into locals captured by reference, so they are valid only while this test
  // body runs.
  outils_tables().trier_table = [&](TFicheEntites&) { ++tris; };
  outils_tables().fusionner_doublons_affiliations = [&] { ++fusions; };
  saisie([](Alo* e) { put_prop(e, StrToChaine("NOUVEAU"), sym_nom()); });
  ajouter1Click(t);
  ASSERT_EQ(t.nb_lignes(), 2);
  EXPECT_EQ(AloToTexte(get_prop(t.entite(1), sym_nom())), "NOUVEAU");
  EXPECT_EQ(get_prop(t.entite(1), sym("presence")), sym("present"));
  EXPECT_EQ(tris, 1);
  EXPECT_EQ(fusions, 1);
  // The same again is a duplicate: refused, the table unchanged.
  ajouter1Click(t);
  EXPECT_EQ(t.nb_lignes(), 2);

  // A round of pools cannot be added once the formula is in its tables.
  struct Etat : ServicesPoules {
    Alo* etat_courant() override { return StrToSym("tableaux"); }
  } etat;
  installer_services_poules(&etat);
  TFicheEntites& tours = table("tour_de_poules");
  const int ouvertures = saisie_->ouvertures;
  // Empties the list, which holds the refusal of the duplicate fencer, so that index 0 below is
  // the message about the pools.
  effacer_dialogues_affiches();
  ajouter1Click(tours);
  installer_services_poules(nullptr);
  EXPECT_EQ(tours.nb_lignes(), 1);
  EXPECT_EQ(saisie_->ouvertures, ouvertures);
  EXPECT_EQ(dialogue(0), texte("pasDansPoules"));
}

TEST_F(EditionEntites, ModifyingALockedEntityOrFromADisplayStationDoesNothing) {
  TFicheEntites& t = table("tireur");
  t.inserer_ligne(entite("tireur", "[nom \"A\"] [bloque vrai]"));
  saisie([](Alo* e) { put_prop(e, StrToChaine("B"), sym_nom()); });
  vue_table(t).StringGrid1.selectionner(0, 1);
  vue_table(t).StringGrid1.double_cliquer_par_utilisateur();
  EXPECT_EQ(saisie_, nullptr);
  EXPECT_EQ(dialogue(0), texte("non_modifiable"));
  // With the lock gone, the next refusal can only come from the display mode set on the following
  // line.
  put_prop(t.entite(1), nullptr, sym("bloque"));
  fixer_modes_application(true, false, false);
  modifier1Click(t);
  EXPECT_EQ(saisie_, nullptr);
  fixer_modes_application(false, false, false);
  // The counter-check: same row and same gesture with neither lock nor display mode. The form
  // opens and A becomes B, so the earlier refusals did not come from a click that reached nothing.
  vue_table(t).StringGrid1.double_cliquer_par_utilisateur();
  ASSERT_NE(saisie_, nullptr);
  EXPECT_EQ(AloToTexte(get_prop(t.entite(1), sym_nom())), "B");
}

TEST_F(EditionEntites, TheDeleteButtonDeletesTheSelectedRowsThatMayGo) {
  TFicheEntites& t = table("tireur");
  for (const char* n :
       {"[nom \"A\"]", "[nom \"B\"] [dans_compe vrai]", "[nom \"C\"]", "[nom \"D\"]"})
    t.inserer_ligne(entite("tireur", n));
  vue_table(t).StringGrid1.selectionner(0, 1);
  // Rows 1 to 3, that is A, B and C; D on row 4 stays outside the selection.
  vue_table(t).StringGrid1.fixer_selection(PlageGrille{0, 1, 0, 3});
  dialogues_.ajouter_reponse(repondre(resultats::non));
  Supprimer1Click(t);
  EXPECT_EQ(t.nb_lignes(), 5);
  // The answers are used in the order they are queued: yes to the deletion itself, then ok to the
  // message about B. That refusal does not stop the run, and C after it is still deleted.
  dialogues_.ajouter_reponse(repondre(resultats::oui));
  dialogues_.ajouter_reponse(repondre(resultats::ok));  // the refusal of B
  Supprimer1Click(t);
  ASSERT_EQ(t.nb_lignes(), 3);
  EXPECT_EQ(AloToTexte(get_prop(t.entite(1), sym_nom())), "B");
  EXPECT_EQ(AloToTexte(get_prop(t.entite(2), sym_nom())), "D");
  // D was inserted fourth and keeps key 4 although it has moved up to row 2: keys do not follow
  // row numbers, and the search by key must still find the right row after a deletion.
  EXPECT_EQ(trouver_entite(&t, IntToEnt(4)), t.entite(2));
}

}  // namespace
}  // namespace valdore

#include "entities/competition_storage.h"

#include "base/character_sets.h"
#include "base/code_page.h"
#include "base/console.h"
#include "base/errors.h"
#include "base/file_helpers.h"
#include "base/file_set.h"
#include "base/interaction.h"
#include "base/journal.h"
#include "base/number_helpers.h"
#include "base/seams.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/backups.h"
#include "competition/competition_file.h"
#include "competition/competition_files.h"
#include "competition/current_competition.h"
#include "competition/folder_helpers.h"
#include "competition/folder_lock.h"
#include "competition/options.h"
#include "competition/recent_competitions.h"
#include "competition/station_state.h"
#include "dictionary/data_dictionary.h"
#include "entities/entity_editing.h"
#include "entities/entity_merge.h"
#include "entities/entity_table.h"
#include "entities/table_files.h"
#include "entities/table_setup.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/clock.h"
#include "platform/os.h"
#include "services/document_services.h"
#include "services/network_services.h"
#include "services/pool_services.h"
#include "services/table_services.h"
#include "services/web_services.h"

#include <cstring>

namespace valdore {

namespace {

FenetreStockage defaut_fenetre;
FenetreStockage* fenetre = &defaut_fenetre;

std::vector<std::unique_ptr<TFicheEntites>>& tables_possedees() {
  static std::vector<std::unique_ptr<TFicheEntites>> t;
  return t;
}

bool occupe_ = false;
bool garde_principal = false;  // a main-file save is under way
bool garde_tables = false;     // a table save is under way
bool quitter_en_cours = false;

// A flag set for the duration of a scope and put back as it was on every way out.
class Drapeau {
 public:
  explicit Drapeau(bool& d, bool valeur = true) : d_(d), ancien_(d) { d_ = valeur; }
  ~Drapeau() { d_ = ancien_; }
  Drapeau(const Drapeau&) = delete;
  Drapeau& operator=(const Drapeau&) = delete;

 private:
  bool& d_;
  bool ancien_;
};

// The closing flag of the station for the duration of a scope.
class Fermeture {
 public:
  Fermeture() : ancien_(fermeture_en_cours() && competition_ouverte()) {
    fixer_fermeture_en_cours(true);
  }
  ~Fermeture() { fixer_fermeture_en_cours(ancien_); }
  Fermeture(const Fermeture&) = delete;
  Fermeture& operator=(const Fermeture&) = delete;

 private:
  bool ancien_;
};

// The class symbols of the competition's tables, in order.
std::vector<Symbole*> classes_tables() {
  std::vector<Symbole*> r;
  for (Alo* l = get_prop(classe_competition(), voc().tables); consp(l); l = cdr(l))
    if (est_symbole(car(l))) r.push_back(static_cast<Symbole*>(car(l)));
  return r;
}

// The formula tables, whose windows belong to the formula window.
bool table_de_formule(Symbole* c) {
  return c == voc().tour_de_poules || c == voc().suite_tableaux || c == voc().description_tableau ||
         c == voc().multi_affichage;
}

// Runs one piece of the save; on failure waits 100 ms and tries once more.
bool avec_reprise(const std::function<bool()>& piece) {
  if (piece()) return true;
  attendre_ms(100);
  return piece();
}

// The sets of one save: the competition folder's, whose failure is the save's, and the
// permanent copy's, whose failure is only logged (as a copy's failed writes always were: the
// copy's files wait for its next save). None on an auxiliary or display station.
class EnsemblesSauvegarde {
 public:
  EnsemblesSauvegarde()
      : competition_(dossiers(dossiers_competition().competition)),
        copie_(dossiers(dossiers_competition().copie)) {}
  // False with the reason when the competition folder's set could not be put in place.
  bool valider(std::string& erreur) {
    if (!competition_.valider(&erreur)) return false;
    std::string raison;
    if (!copie_.valider(&raison))
      erreur_console("ERROR saving the copy " + dossiers_competition().copie + ": " + raison);
    return true;
  }

 private:
  static std::vector<std::string> dossiers(const std::string& d) {
    return estAuxiliaireOuDiapo() ? std::vector<std::string>{} : std::vector<std::string>{d};
  }
  EnsembleFichiers competition_, copie_;
};

// The user is told once per run of failures: at the first failure of a save, and again only
// after a save that worked.
bool echec_signale = false;

// What became of the emergency backup: the folder it was made in, or that it failed.
std::string texte_secours(const std::string& secours) {
  if (secours.empty()) return texte_maj("secours_echoue");
  Alo* arg = StrToChaine(secours);
  const std::string t = message("secours_fait_dans", arg);
  liberer(arg);
  return t;
}

void liberer_tables() {
  for (auto& t : tables_possedees()) {
    try {
      t->fermer();
    } catch (...) {
      console("### Problem during tables release");
    }
  }
  tables_possedees().clear();
}

}  // namespace

void installer_fenetre_stockage(FenetreStockage* f) {
  noter_couture("installer_fenetre_stockage", f != nullptr);
  fenetre = f ? f : &defaut_fenetre;
}
FenetreStockage& fenetre_stockage() { return *fenetre; }

bool occupe() { return occupe_; }
const std::vector<std::unique_ptr<TFicheEntites>>& fenetres_tables() { return tables_possedees(); }

// ---------------------------------------------------------------------------------------
// Opening

bool ouvrir_ceci(const std::string& chemin, bool client_udp, bool garder_formats, bool client_web) {
  // One competition at a time: the open one keeps its lock and its tables.
  if (competition_ouverte() || occupe_) return false;
  fixer_ouvert_client_udp(client_udp);
  fixer_ouvert_internet(client_web);
  // Only an opening from the web service as model creator sets it again (after this one).
  fixer_mode_createur_modeles(false);
  DossiersCompetition& d = dossiers_competition();
  d.auxiliaire.clear();
  const bool reseau = ouvertDuReseau();
  if (!reseau && chemin.find_first_of("/\\") == std::string::npos) {
    console("ERROR, chemin incorrect: " + chemin);
    return false;
  }
  if (!reseau && trouver_fichier(chemin).empty()) {
    information(texte_maj("compe_non_accessible"));
    return false;
  }
  bool ouverte = false;
  {
    Drapeau occupe_pendant(occupe_);
    fenetre->curseur_attente(true);
    try {
      if (reseau) {
        if (mode_auxiliaire()) d.auxiliaire = "a_calculer";
      } else {
        d.competition = repertoire_de(trouver_fichier(chemin));
        d.auxiliaire = d.competition + "-AUX";
      }
      ouvrir_competition(reseau ? chemin : trouver_fichier(chemin));
      ouverte = competition_ouverte();
      if (ouverte) {
        if (!garder_formats)
          for (Symbole* c : classes_tables()) setqq(sym(("formats_" + c->nom).c_str()), nullptr);
        if (!reseau && estPosteSeul()) {
          ajouter_compe_recente(trouver_fichier(chemin), false);
          verifier_repertoires_sauvegarde();
          // Nations, leagues and clubs that stand twice become one.
          fusionner_doublons_affiliations();
        }
      }
    } catch (const std::exception& e) {
      erreur_console(std::string("ERROR TOP LEVEL IN ouvrirCeci ") + e.what());
    }
    fenetre->curseur_attente(false);
  }
  aller_au_bon_onglet();
  return ouverte;
}

namespace {

// The lock and permission step. False when the opening must stop (the folder then cleared).
bool etape_verrou(const std::string& f) {
  DossiersCompetition& d = dossiers_competition();
  if (estAuxiliaireOuDiapo()) {
    // A station that is not the main one never holds the lock: it only asks whether it is
    // free.
    bool libre = false;
    try {
      libre = verrou_competition_libre(f);
    } catch (...) {
      libre = false;
    }
    const bool copie = marque_presente(f, FICHIER_COPIE);
    if (!copie && ouverture_par_fichier_interdite(f)) {
      attention(texte_maj("interditparfichier1") + "\r" + texte_maj("interditparfichier2") + "\r" +
                texte_maj("client_serveur_vert"));
      d.competition.clear();
      return false;
    }
    if (!question_rouge(texte_maj("dangereuxparfichier1") + "\r" +
                            texte_maj("dangereuxparfichier2") + "\r" +
                            texte_maj("client_serveur_vert") + "\r" + texte("voulez_continuer"),
                        false)) {
      d.competition.clear();
      return false;
    }
    if (mode_auxiliaire() && !copie && libre &&
        !question_rouge(texte("pasdeja_ouverte") + "\r" + texte("voulezvous_aux"), false)) {
      d.competition.clear();
      return false;
    }
    return true;
  }
  // Main station: an error while taking the lock counts as the lock not obtained.
  bool obtenu = false;
  try {
    obtenu = prendre_verrou_competition(f);
  } catch (const std::exception& e) {
    erreur_console(std::string("ERROR lock ") + e.what());
    obtenu = false;
  }
  if (!obtenu) {
    attention(texte("deja_ouverte") + "\r" + texte("pasOuvrir2efois"));
    d.competition.clear();
    return false;
  }
  return true;
}

// The copy check: a main station opening a copy folder asks first; yes removes the mark.
bool etape_copie(const std::string& f) {
  if (estAuxiliaireOuDiapo() || !marque_presente(f, FICHIER_COPIE)) return true;
  int indice = 2;
  bool confirme = false;
  choix(texte("est_copie1") + "\r" + texte("PerteStatutCopie"),
        texte("OuvrirCetteCompe") + "\r" + texte("nePasOuvrir"), indice, confirme);
  if (!confirme || indice != 1) {
    dossiers_competition().competition.clear();
    return false;
  }
  supprimer_marque(f, FICHIER_COPIE);
  return true;
}

void charger_contexte_categories() {
  Alo* c = competition_courante();
  put_prop(c, IntToEnt(0), sym("numSave"));
  put_prop(c, IntToEnt(0), sym("numSaveCopie"));
  // The competition's own gender type (mixed allowed) on its gender field.
  Alo* champ_sexe = description_champ(classe_competition(), sym_sexe());
  if (est_objet(champ_sexe) && get_prop(champ_sexe, voc().type) == sym_sexe())
    put_prop(champ_sexe, sym("sexe_compe"), voc().type);
  calculer_mode_FIE();
  if (Alo* ctx = get_prop(c, sym("contexte"))) setqq(sym("contexte"), ctx);
  appliquer_contexte();
  if (Alo* cat = get_prop(c, sym("info_categorie"))) {
    setqq(sym("info_categorie"), cat);
    reconstruire_enumere_categorie();
  }
}

// The copy folder from the competition (step 12 of the opening).
void etape_dossier_copie() {
  DossiersCompetition& d = dossiers_competition();
  Alo* c = competition_courante();
  const std::string chemin = get_prop_texte(c, sym("chemincopie"));
  if (estAuxiliaireOuDiapo() || chemin.empty()) {
    d.copie.clear();
    d.copie_active = false;
    return;
  }
  d.copie = chemin_absolu_competitions(chemin);
  d.copie_active = get_prop(c, sym("copieActive")) == sym_vrai();
  if (dossier_existe(d.copie)) etat_sauvegardes().echecs_copie = 0;
  // An old copy or a backup opened here must not write over the live copy.
  verifier_marque_copie();
}

// Loads every table; the report counters accumulate.
void charger_tables(bool reseau) {
  std::vector<TFicheEntites*> chargees;
  for (Symbole* c : reseau ? std::vector<Symbole*>{voc().piste} : classes_tables()) {
    TFicheEntites* t = fiche_table(c);
    if (!t) continue;
    // The rows are written to the grid once, below, after every table is read.
    t->affichage_differe = true;
    try {
      charger(t, repertoire_competition());
    } catch (...) {
      t->affichage_differe = false;
      t->afficher_tout();
      throw;
    }
    t->affichage_differe = false;
    fin_sauvegarde_differee(t, "");
    effacer_sauvegarde_differee(t);
    chargees.push_back(t);
  }
  for (TFicheEntites* t : chargees) remplacer_cles(t);
  for (TFicheEntites* t : chargees) t->afficher_tout();
}

std::string majuscules_texte(const std::string& t) { return majuscules(t); }

std::vector<std::string> decouper_mots(const std::string& t) {
  std::vector<std::string> r;
  std::string mot;
  for (char ch : t + " ")
    if (ch == ' ') {
      if (!mot.empty()) r.push_back(mot);
      mot.clear();
    } else {
      mot += ch;
    }
  return r;
}

// The main file gave no competition: the console and the user are told which file.
void refuser_fichier_principal(const std::string& chemin) {
  const std::string raison = raison_fichier_principal_refuse(chemin);
  erreur_console("ERROR: " + chemin + " holds no competition" +
                 (raison.empty() ? "" : " (" + raison + ")"));
  Alo* arg = StrToChaine(chemin);
  attention(message("fic_pas_charge", arg) + (raison.empty() ? "" : "\r" + raison));
  liberer(arg);
}

// The phase and step of the formula in the main file, when the program does not know them
// (every step would then fail): the reason, "etat nimporte"; empty when they are known.
std::string etat_formule_inconnu() {
  Alo* f = val_symbole(StrToSym("ma_formule"));
  if (!est_objet(f)) return std::string();
  const struct {
    const char* cle;
    std::vector<const char*> connus;
  } champs[] = {{"etat", {"debut", "poules", "tableaux", "termine"}},
                {"etatTour", {"constitution", "en_cours"}}};
  for (const auto& c : champs) {
    Alo* v = get_prop(f, StrToSym(c.cle));
    if (!v) continue;
    bool connu = false;
    for (const char* n : c.connus) connu = connu || v == StrToSym(n);
    if (!connu)
      return message_args("fic_raison_etat",
                          {StrToChaine(minuscules(c.cle) + " " + AloToTexte(v))});
  }
  return std::string();
}

// The pieces that the main file refers to, in the order a save-all writes them: the
// entity tables (the others hold their keys), the formula tables, the pools, the rankings
// and the elimination tables. The main file, which says which of them make the phase,
// comes after them all.
struct PieceSauvegarde {
  std::function<bool()> sauver;
  const char* rapport;
};
const std::vector<PieceSauvegarde>& pieces_referees() {
  static const std::vector<PieceSauvegarde> p = {
      {[] { return enregistrer_tables(); }, "TABLES ARE NOT SAVED"},
      {[] { return services_poules().formule_enregistrer_tables(); }, "FORMULA IS NOT SAVED"},
      {[] { return services_poules().sauver_poules(); }, "POULES ARE NOT SAVED"},
      {[] { return services_poules().sauver_classements(); }, "RNAKINGS ARE NOT SAVED"},
      {[] { return services_tableaux().sauver_tableaux_modifies(); }, "TABLEAUX ARE NOT SAVED"},
  };
  return p;
}

bool principal_en_ecriture = false;  // the main file's own write, after its pieces

}  // namespace

namespace {

// The lock held, no save of the folder is under way: a save cut short while it renamed its
// files into place is finished (or dropped) and the temporary files it left are removed.
void reprendre_ecritures_interrompues(const std::string& f) {
  // A save stopped while it renamed its files into place is finished (or, when its journal
  // is incomplete, dropped) first: the folder then holds exactly one save.
  abandonner_ecritures_en_attente();
  const RepriseEnsemble reprise = reprendre_ensemble_interrompu(f);
  if (reprise.journal)
    console(std::string(reprise.complet ? "Interrupted save finished: "
                                        : "Interrupted save dropped: ") +
            std::to_string(reprise.fichiers) + " file(s) in " + f);
  if (!reprise.erreur.empty()) {
    erreur_console("ERROR: the interrupted save of " + f +
                   " could not be finished: " + reprise.erreur);
    Alo* arg = StrToChaine(f);
    attention(message("ensemble_pas_repris", arg) + "\r" + reprise.erreur);
    liberer(arg);
  }
  const int n = supprimer_temporaires_abandonnes(f, 0);
  if (n > 0) console("Removed " + std::to_string(n) + " abandoned temporary file(s) in " + f);
}

// Reads the folder's main file into the competition; false (the competition closed) when it
// is refused, defines no competition or names an unknown state of the formula.
bool lire_fichier_principal(const std::string& chemin, const std::string& f) {
  const bool lu = lire_fichier_competition(chemin);
  if (!lu || !est_objet(competition_courante())) {
    // A file read without error that defines no competition (empty, header only), or one
    // refused before it is evaluated (a line beyond reason), is refused by name too.
    if (lu || !raison_fichier_principal_refuse(chemin).empty()) refuser_fichier_principal(chemin);
    fin_fermer();
    return false;
  }
  put_prop(competition_courante(), StrToChaine(f), sym("repertoirecompe"));
  retenir_nombres_annonces(chemin, classes_tables());
  if (const std::string raison = etat_formule_inconnu(); !raison.empty()) {
    erreur_console("ERROR: " + chemin + ": " + raison);
    Alo* arg = StrToChaine(chemin);
    attention(message("fic_pas_charge", arg) + "\r" + raison);
    liberer(arg);
    fin_fermer();
    return false;
  }
  return true;
}

// Writes to the console which competition opens and how, and takes the character set it names.
void annoncer_ouverture(Alo* c, const std::string& f) {
  console("========= open competition " +
          std::string(mode_auxiliaire() ? "- auxiliary mode " : "") +
          (ouvert_internet() ? "client BRIVO " : "") + (ouvert_client_udp() ? "client UDP " : "") +
          ": " + get_prop_texte(c, sym("titre_reduit")));
  if (!mode_auxiliaire()) console(f + " - Identifier: " + id_reseau_courant());
  // The competition's character set, when it names one.
  const std::string codage = get_prop_texte(c, sym("encoding"));
  if (!codage.empty()) {
    int numero = -1;
    std::string libelle;
    chercher_codage(codage, numero, libelle);
    if (numero >= 0) fixer_codage_choisi(numero, codage, libelle);
  }
}

// Loads the pools, rankings and tables of the folder and reports what could not be read; false
// (the competition closed) when the user does not open it anyway.
bool charger_phases(Alo* c) {
  // The placeholders that pools, rankings and tables make count in the report with
  // those of the entity tables.
  fixer_mode_accumulation(true);
  bool mauvais = !services_poules().charger_poules();
  services_poules().noms_fichiers_classement();
  if (!services_tableaux().relire_tous_tableaux()) mauvais = true;
  fixer_mode_accumulation(false);
  if (!fichiers_refuses().empty()) mauvais = true;
  put_prop(c, IntToEnt(0), sym("numSave"));
  put_prop(c, IntToEnt(0), sym("numSaveCopie"));
  for (auto& t : tables_possedees()) {
    fin_sauvegarde_differee(t.get(), "");
    effacer_sauvegarde_differee(t.get());
  }
  etat_sauvegardes().modifiee_depuis_sauvegarde = false;
  const RapportChargement& r = rapport_chargement();
  if (r.entites_perdues > 0) {
    Alo* args =
        liste2(IntToEnt(r.entites_perdues), StrToChaine(majuscules_texte(r.classes_perdues)));
    tracer("ERROR: " + message("entitesPerdues", args) + " " + texte_maj("creeAlaPlace"));
    liberer_cellules(args);
  }
  if (r.objets_pour_cles > 0)
    tracer("ERROR: " + std::to_string(r.objets_pour_cles) + " objects instead of keys in " +
           majuscules_texte(r.classes_objets));
  if (r.tables_echouees > 0)
    tracer(texte("err_table") + " : " + majuscules_texte(r.texte_tables_echouees));
  if (mauvais || r.entites_perdues > 4 || r.objets_pour_cles > 4 || r.tables_echouees > 0) {
    // The files that could not be read, by name (with the line where it can).
    std::string noms;
    for (const std::string& n : fichiers_refuses()) noms += "\r" + n;
    for (const std::string& t : decouper_mots(r.texte_tables_echouees))
      if (noms.find("\r" + t + ".txt") == std::string::npos) noms += "\r" + t + ".txt";
    tracer("### >>> " + texte("use_backup") + " :" + noms);
    if (!question_rouge(
            "### >>> " + texte("use_backup") + noms + "\r" + texte_maj("quand_meme_ouvrir"),
            false)) {
      const bool ferme = fermer_compe(false, false, false);
      console(std::string("========= ") +
              (ferme ? "fermeture compétition" : "ECHEC fermeture compétition"));
      return false;
    }
  } else if (r.tables_formule_echouees > 0) {
    tracer(texte("err_load_formula"));
    attention(texte("err_load_formula"));
  }
  marquer_modifiee_si_pas_termine();
  return true;
}

}  // namespace

bool ouvrir_competition(const std::string& chemin) {
  DossiersCompetition& d = dossiers_competition();
  const std::string f = d.competition;
  const bool reseau = ouvertDuReseau();
  services_reseau().raz_date_OED();
  try {
    if (!etape_copie(f)) return false;
  } catch (const std::exception& e) {
    erreur_console(std::string("ERROR copy check ") + e.what());
  }
  if (!reseau && !etape_verrou(f)) return false;
  raz_fichiers_refuses();
  retenir_nombres_annonces("", {});
  // The lock is held: no save of this folder is under way, so every temporary file that a
  // save cut short left behind is abandoned.
  if (!reseau && estPosteSeul()) reprendre_ecritures_interrompues(f);

  if (!reseau && !lire_fichier_principal(chemin, f)) return false;
  // A client of a main computer over UDP, or of the web service, starts from an empty
  // competition of the announced kind: its objects arrive from the main computer or the
  // service once the data exchange starts (below).
  if (reseau && !competition_courante()) {
    Alo* c = creer_objet();
    put_prop(c, sym(est_individuelle() ? "individuelle" : "par_equipes"), sym("type_compe"));
    setqq(sym("ma_competition"), c);
  }
  if (!verifier_schema()) {
    fin_fermer();
    return false;
  }
  remettre_cles_supprimees();
  if (!estAuxiliaireOuDiapo()) normaliser_id_reseau(true);

  raz_rapport_chargement();
  fixer_mode_accumulation(true);
  if (estAuxiliaireOuDiapo())
    journal_info(std::string(mode_auxiliaire() ? "auxiliaire" : "diapo") +
                 (reseau ? "_client_serveur" : "_lecture_fichiers"));
  if (!reseau) charger_contexte_categories();
  etape_dossier_copie();
  creer_les_tables();
  if (!mode_commondata()) {
    services_poules().formule_vider_libelles();
    if (!reseau) services_poules().formule_charger_grilles();
  }
  charger_tables(reseau);
  fixer_mode_accumulation(false);

  Alo* c = competition_courante();
  if (!mode_commondata()) {
    // New fencers take the competition's gender (none in a mixed one).
    Alo* sexe = get_prop(c, sym_sexe());
    Alo* champ_sexe = description_champ(voc().tireur, sym_sexe());
    if (est_objet(champ_sexe))
      put_prop(champ_sexe, sexe == sym("mixte") ? nullptr : sexe, voc().defaut);
    if (TFicheEntites* t = fiche_table(voc().tireur)) t->combien();
  }
  if (est_objet(val_symbole(voc().criteres_arbitres)))
    setqq(sym("mes_criteres_arbitres"), nouvel_objet(voc().criteres_arbitres));
  etat_menus_ouverture();
  bool phase_lue = false;
  if (!reseau) {
    if (get_prop_texte(c, sym("id_reseau")).empty()) information(texte_maj("pas_id_reseau"));
    if (!mode_commondata()) {
      if (estPosteSeul()) supprimer_marque(f, FICHIER_BACKUP);
      if (!get_prop(c, sym("date"))) information(texte_maj("pas_date"));
      if (mode_auxiliaire()) numeroter_resultats_ouverture(f);
      phase_lue = true;
    }
  }
  etat_sauvegardes().derniere_sauvegarde_ms = horloge().millisecondes();
  put_prop(c, StrToChaine(services_reseau().premiere_ip_locale()), sym("Ip_session_principale"));

  annoncer_ouverture(c, f);

  if (!mode_commondata() && !estAuxiliaireOuDiapo() && !charger_phases(c)) return false;
  if (phase_lue) {
    bool cree = false;
    services_tableaux().initialisation_donnees_tableaux("ouvrir", cree);
    services_reseau().init_classes_udp(ouvert_internet());
  } else if (ouvert_client_udp() || ouvert_internet()) {
    // The load of every class from the main computer, or from the web service.
    services_reseau().init_classes_udp(ouvert_internet());
  }
  return true;
}

void creer_les_tables() {
  // The emergency backup and the saving into a new folder write from these tables.
  installer_ecriture_en_memoire(ecrire_competition_dans);
  liberer_tables();
  if (!mode_commondata()) {
    definir_type_affiliation(voc().tireur);
    services_poules().creer_grilles_formule();
  }
  // Every window opens at one place, below the main window's banner and tabs.
  int gauche = 0, haut = 0, largeur = 0, hauteur = 0;
  if (vues_tables().limites) vues_tables().limites(gauche, haut, largeur, hauteur);
  std::vector<Symbole*> classes = classes_tables();
  if (!mode_commondata() && std::find(classes.begin(), classes.end(), voc().piste) == classes.end())
    classes.push_back(voc().piste);
  for (Symbole* c : classes) {
    if (table_de_formule(c) || !est_objet(val_symbole(c))) continue;
    // The grid takes the column sizes that the controls complete.
    completer_attributs_colonnes(c);
    tables_possedees().push_back(std::make_unique<TFicheEntites>(c));
    equiper_table(*tables_possedees().back(), haut + 100, gauche + 10);
  }
}

OngletPhase onglet_de_phase() {
  if (!competition_ouverte()) return OngletPhase::accueil;
  if (mode_commondata()) return OngletPhase::arbitres;
  Alo* etat = services_poules().etat_courant();
  const std::string nom =
      est_symbole(etat) ? static_cast<Symbole*>(etat)->nom : std::string("debut");
  if (nom == "debut") return OngletPhase::tireurs;
  if (nom == "poules" && !services_poules().formule_vide()) return OngletPhase::poules;
  if (nom == "tableaux" || (nom == "termine" && services_poules().nb_suites_tableaux() > 0))
    return OngletPhase::tableaux;
  return OngletPhase::accueil;
}

void aller_au_bon_onglet() { fenetre->aller_a_l_onglet(onglet_de_phase()); }

// ---------------------------------------------------------------------------------------
// Saving

void ecrire_fichier_principal(const std::string& dossier, bool copie) {
  if (estAuxiliaireOuDiapo()) return;
  Alo* c = competition_courante();
  const int32_t num = get_prop_entier(c, sym("numSave"));
  const int32_t num_copie = get_prop_entier(c, sym("numSaveCopie"));
  put_prop(c, IntToEnt(0), sym("numSave"));
  put_prop(c, IntToEnt(0), sym("numSaveCopie"));
  EcritureCompetition e;
  try {
    e = ecrire_fichier_competition(dossier);
  } catch (const std::exception& x) {
    e.ok = false;
    e.erreur = x.what();
  }
  // The counter of the folder written goes back to 0 on success and grows by one on failure;
  // the other keeps its value.
  Symbole* ecrit = copie ? sym("numSaveCopie") : sym("numSave");
  Symbole* autre = copie ? sym("numSave") : sym("numSaveCopie");
  const int32_t ancien = copie ? num_copie : num;
  put_prop(c, IntToEnt(copie ? num : num_copie), autre);
  put_prop(c, IntToEnt(e.ok ? 0 : ancien + 1), ecrit);
  const std::string nom = dossier + nom_fichier_principal();
  if (e.ok) {
    if (ancien > 1) services_poules().signaler_sauvegarde_faite(ancien, nom);
  } else {
    erreur_console("ERROR saving " + nom + ": " + e.erreur);
    services_poules().signaler_echec_sauvegarde(ancien + 1, nom, copie ? 1 : 0, e.erreur);
  }
}

bool sauver_fichier_principal() {
  if (mode_diapo()) return true;
  if (garde_principal) {
    console("Collision in competition saving, will be done later");
    return false;
  }
  Drapeau garde(garde_principal);
  Alo* c = competition_courante();
  if (!est_objet(c)) return true;
  DossiersCompetition& d = dossiers_competition();
  // The main file and the pieces written for it are renamed into place together, and only
  // when the main file was written.
  EnsemblesSauvegarde ensemble;
  if (get_prop_entier(c, sym("numSave")) > 0) {
    // The main file is written only over its pieces: each one with pending changes is
    // written first; when one of them cannot be, the main file keeps the last complete
    // state and is left for the next save.
    bool pieces = true;
    if (!principal_en_ecriture) {
      Drapeau en_ecriture(principal_en_ecriture);
      for (const PieceSauvegarde& p : pieces_referees())
        if (!p.sauver()) {
          pieces = false;
          console(std::string("Main file left for later: ") + p.rapport);
          break;
        }
    }
    if (!pieces) return false;
    if (d.copie.empty())
      del_prop(c, sym("chemincopie"), true);
    else
      put_prop(c, StrToChaine(d.copie), sym("chemincopie"));
    if (d.copie_active)
      put_prop(c, sym_vrai(), sym("copieActive"));
    else
      del_prop(c, sym("copieActive"), true);
    del_prop(c, sym("CopieDe"), true);
    ecrire_fichier_principal(d.competition, false);
  }
  const int32_t n = get_prop_entier(c, sym("numSave"));
  if (copie_active() && get_prop_entier(c, sym("numSaveCopie")) > 0) {
    // The copy's main file names its source and no copy of its own; the competition object
    // gets its own keys back whatever happens.
    Alo* chemin_copie = get_prop(c, sym("chemincopie"));
    if (chemin_copie) incr_compte(chemin_copie);
    try {
      del_prop(c, sym("chemincopie"), true);
      put_prop(c, StrToChaine(d.competition), sym("CopieDe"));
      ecrire_fichier_principal(d.copie, true);
    } catch (...) {
      noter_exception_avalee("fichier principal de la copie");
    }
    del_prop(c, sym("CopieDe"), true);
    if (chemin_copie) {
      put_prop(c, chemin_copie, sym("chemincopie"));
      decr_compte(chemin_copie);
    }
  }
  del_prop(c, sym("CopieDe"), true);
  if (n > 0) return false;
  std::string erreur;
  if (!ensemble.valider(erreur)) {
    erreur_console("ERROR saving " + d.competition + ": " + erreur);
    noter_echec_sauvegarde(d.competition + nom_fichier_principal(), erreur);
    return false;
  }
  return true;
}

bool enregistrer_en_un_ensemble(const std::function<bool()>& ecritures) {
  if (mode_diapo()) return true;
  // An auxiliary station writes only its own pistes file, with no main file to go with it.
  if (estAuxiliaireOuDiapo()) return ecritures();
  EnsemblesSauvegarde ensemble;
  raz_echec_ecriture();
  etat_sauvegardes().echec_fichier.clear();
  bool ok = false;
  try {
    ok = ecritures();
  } catch (const std::exception& e) {
    erreur_console(std::string("ERROR saving: ") + e.what());
  }
  // The main file last: when it has changes, every piece it refers to is written with it,
  // and the set is committed with it (nothing is committed while it cannot be written).
  const bool principal = sauver_fichier_principal();
  if (principal) {
    std::string erreur;
    if (!ensemble.valider(erreur)) {
      erreur_console("ERROR saving " + dossiers_competition().competition + ": " + erreur);
      noter_echec_sauvegarde(dossiers_competition().competition, erreur);
      ok = false;
    }
  }
  ok = principal && ok;
  if (ok) {
    echec_signale = false;
  } else if (!echec_signale && (!dernier_echec_ecriture().chemin.empty() ||
                                !etat_sauvegardes().echec_fichier.empty())) {
    // A write failed (a full disk, a folder become read-only): the user is told at once,
    // with the emergency backup's outcome; the saves go on trying meanwhile.
    echec_signale = true;
    secours_apres_echec("", true);
  }
  return ok;
}

void noter_echec_sauvegarde(const std::string& fichier, const std::string& raison) {
  EtatSauvegardes& e = etat_sauvegardes();
  if (e.echec_fichier.empty()) {
    e.echec_fichier = fichier;
    e.echec_raison = raison;
  }
}

bool enregistrer_ces_tables(const std::vector<Symbole*>& classes) {
  if (mode_diapo()) return true;
  if (garde_tables) {
    console("Collision in table saving, will be done later");
    return false;
  }
  bool ok = true;
  bool ecrit = false;
  {
    Drapeau garde(garde_tables);
    try {
      const bool copie = copie_active();
      for (Symbole* c : classes) {
        if (table_de_formule(c)) continue;  // the formula window writes its own grids
        TFicheEntites* t = fiche_table(c);
        if (!t) {
          dvpt("ficheEntites=nil pour " + c->nom);
          continue;
        }
        if (mode_auxiliaire() && c != voc().piste) continue;
        if (t->nb_sauvegardes_differees > 0) {
          const std::string fichier = nom_fichier_table(t, repertoire_competition());
          if (enregistrerTable(t, repertoire_competition())) {
            fin_sauvegarde_differee(t, fichier);
            ecrit = true;
          } else {
            noter_sauvegarde_differee(t, fichier, "write failed");
            ok = false;
          }
          put_prop(c, sym_vrai(), sym("faire_maj_brivo"));
        }
        if (copie && t->nb_copies_differees > 0) {
          if (enregistrerTable(t, dossiers_competition().copie))
            effacer_sauvegarde_differee(t);
          else
            ++t->nb_copies_differees;
        }
      }
    } catch (const std::exception& e) {
      erreur_console(std::string("ERROR table saving ") + e.what());
      ok = false;
    }
  }
  if (!mode_auxiliaire() && ecrit) {
    marquer_modifiee();
    etat_sauvegardes().modifiee_depuis_sauvegarde = true;
  }
  return ok;
}

bool enregistrer_tables() { return enregistrer_ces_tables(classes_tables()); }

void set_ces_tables_enregistrees(const std::vector<Symbole*>& classes) {
  for (Symbole* c : classes)
    if (TFicheEntites* t = fiche_table(c)) {
      fin_sauvegarde_differee(t, "");
      effacer_sauvegarde_differee(t);
    }
}

std::string enregistrer_tout() {
  std::string rapport;
  EnsemblesSauvegarde ensemble;
  try {
    // Every file the main file refers to first, the main file last and only when they are
    // all written: whatever write fails or wherever the program stops, the main file names
    // a phase whose files are all on disk (the old one or the new one).
    for (const PieceSauvegarde& p : pieces_referees())
      if (!avec_reprise(p.sauver)) rapport += std::string("\r") + p.rapport;
    if (!rapport.empty()) {
      erreur_console("ERROR save all: the main file keeps the last complete state" + rapport);
      rapport += "\rTHE MAIN FILE IS NOT SAVED";
    } else if (!avec_reprise([] {
                 // Every piece was written just now: the main file goes without them again.
                 Drapeau en_ecriture(principal_en_ecriture);
                 return sauver_fichier_principal();
               })) {
      rapport += "\rTHE MAIN FILE IS NOT SAVED";
    } else if (std::string erreur; !ensemble.valider(erreur)) {
      // The set could not be put in place (its journal not written): the folder keeps the
      // last complete save, and the files wait for the next one.
      erreur_console("ERROR save all: " + erreur);
      noter_echec_sauvegarde(dossiers_competition().competition, erreur);
      rapport += "\rTHE MAIN FILE IS NOT SAVED";
    }
  } catch (const std::exception& e) {
    erreur_console(std::string("ERROR DURING SAVE ALL ") + e.what());
    rapport += "\rERROR DURING SAVE ALL";
  }
  return rapport;
}

std::string texte_echec_sauvegarde() {
  const EtatSauvegardes& e = etat_sauvegardes();
  // Which file and why: the set's own failure, else the last write that failed.
  std::string fichier = e.echec_fichier, raison = e.echec_raison;
  if (fichier.empty()) {
    const EchecEcriture w = dernier_echec_ecriture();
    fichier = w.chemin;
    if (w.code != 0) raison = std::strerror(w.code);
  }
  if (fichier.empty()) fichier = dossiers_competition().competition;
  Alo* args = liste2(StrToChaine(fichier), StrToChaine(raison.empty() ? std::string("?") : raison));
  const std::string t = message("echec_sauvegarde_fichier", args);
  liberer(args);
  return t;
}

std::string secours_apres_echec(const std::string& rapport, bool dire) {
  EtatSauvegardes& e = etat_sauvegardes();
  const std::string echec = texte_echec_sauvegarde();
  const std::string ligne = "ERROR save failed: " + echec + rapport;
  erreur_console(ligne);
  journal_erreur(ligne);
  // The emergency backup from memory, itself one set of a new dated folder.
  std::string secours;
  const bool fait =
      estPosteSeul() && enregistrer_copie_sauvegarde("sauvegarde", "", false, secours);
  e.dernier_secours = fait ? secours : std::string();
  console(fait ? "Emergency backup made in " + secours
               : std::string("ERROR: the emergency backup failed"));
  if (dire) attention(echec + "\r" + texte_secours(e.dernier_secours));
  return e.dernier_secours;
}

bool sauver_ce_qui_a_change() {
  if (!competition_ouverte() || estAuxiliaireOuDiapo() || etat_sauvegardes().copie_ou_sauvegarde)
    return false;
  const bool ok = enregistrer_en_un_ensemble([] { return enregistrer_tables(); });
  etat_sauvegardes().derniere_sauvegarde_ms = horloge().millisecondes();
  return ok;
}

bool ecrire_competition_dans(const std::string& dossier, std::string& piece) {
  // The whole folder is one set: a folder written in part is never left with its names.
  EnsembleFichiers ensemble({dossier});
  const bool ok = ecrire_pieces_dans(dossier, piece);
  if (!ok) {
    ensemble.abandonner();
    return false;
  }
  std::string erreur;
  if (!ensemble.valider(&erreur)) {
    erreur_console("ERROR writing " + dossier + ": " + erreur);
    return false;
  }
  return true;
}

bool ecrire_pieces_dans(const std::string& dossier, std::string& piece) {
  piece = "competition";
  if (!ecrire_fichier_competition(dossier).ok) return false;
  // Every table, the formula's too (rounds of pools, series and descriptions of tables, the
  // displays): without them the pools and the tables' results do not open.
  std::vector<Symbole*> classes = classes_tables();
  for (Symbole* c : {voc().tour_de_poules, voc().suite_tableaux, voc().description_tableau,
                     voc().multi_affichage})
    if (std::find(classes.begin(), classes.end(), c) == classes.end()) classes.push_back(c);
  for (Symbole* c : classes) {
    TFicheEntites* t = fiche_table(c);
    if (!t) continue;
    piece = c->nom;
    if (!enregistrerTable(t, dossier)) return false;
  }
  piece = "poules";
  if (!services_poules().verifier_sauvegarde_poules(dossier)) return false;
  piece = "tableaux";
  if (!services_tableaux().tableau_en_cache_par_nom(dossier)) return false;
  piece = "classements";
  if (!services_poules().sauvegarde_classements(dossier)) return false;
  piece.clear();
  return true;
}

// ---------------------------------------------------------------------------------------
// Closing

int enregistrer_tout_et_liberer(bool sauver) {
  Fermeture fermeture;
  int statut = 10;
  if (sauver && !estAuxiliaireOuDiapo()) {
    raz_echec_ecriture();
    etat_sauvegardes().echec_fichier.clear();
    const std::string rapport = enregistrer_tout();
    if (!rapport.empty()) {
      statut = 0;
      services_web().poster_erreur("ERROR E01 enregistrerToutEtLiberer save_status=" +
                                   std::to_string(statut) + " quitter et relancer_valdore_svg");
      // The user is told once, after the emergency backup, what became of it.
      echec_signale = true;
      // Which file failed and why, before the backup's own writes.
      const std::string echec = texte_echec_sauvegarde();
      const std::string secours = secours_apres_echec(rapport, false);
      if (!secours.empty()) {
        statut = 4;
        attention(texte_maj("echec_enregistrement") + "\r" + echec + "\r" + texte_secours(secours) +
                  "\r" + texte_maj("relancer_valdore_svg") + rapport);
        dossiers_competition().competition = secours;
        // The competition folder keeps its last complete save; what this one wrote goes.
        abandonner_ecritures_en_attente();
      } else {
        // Neither the save nor the emergency backup: nothing is released, so that no change
        // is lost; the user is told and the program does not quit.
        statut = 3;
        erreur_console("ERROR: the competition is not saved and stays open");
        attention(texte_maj("echec_enregistrement") + "\r" + echec + "\r" +
                  texte_maj("compe_reste_ouverte") + rapport);
        return statut;
      }
    }
  }
  fixer_competition_ouverte(false);
  masquer_tables();
  if (!quitter_en_cours) {
    try {
      services_tableaux().vider_cache_tableaux();
      for (const char* s : {"formats_tireur", "formats_equipe", "formats_arbitre", "info_clas_gene",
                            "info_clas_poule"})
        setqq(sym(s), nullptr);
    } catch (...) {
      console("### Problem during data release");
    }
    liberer_tables();
  }
  if (statut == 4) {
    // The next start opens the emergency backup, as the warning told the user, whether the
    // program was quitting or not.
    fixer_option_texte("SVG_sur_probleme", dossiers_competition().competition);
    enregistrer_options();
    if (!quitter_en_cours) {
      dossiers_competition().competition.clear();
      fenetre->terminer_programme();
    }
  }
  return statut;
}

bool fermer_compe(bool sauver, bool garder_mode, bool quitter) {
  Fermeture fermeture;
  Drapeau quitte(quitter_en_cours, quitter);
  services_reseau().sauver_matchs_sans_ak();
  const int statut = enregistrer_tout_et_liberer(sauver);
  if (statut < 4) return false;
  try {
    // Saved: the web connection is cut and its published-pages list dropped (the saved
    // competition keeps HTTPactif, so that opening it again shows the publication window).
    services_web().competition_fermee();
    if (!quitter) {
      services_poules().formule_fermer_grilles();
      liberer_tables();
      Alo* c = competition_courante();
      (void)c;
      setqq(mode_commondata() ? sym("mes_CommonData") : sym("ma_competition"), nullptr);
      for (const char* s : {"contexte", "ma_formule", "mes_criteres_arbitres"})
        setqq(sym(s), nullptr);
      fermer_fenetres_secondaires();
      services_documents().liberer_modeles();
      etat_menus_fermeture(false, false);
      fin_fermer();
      if (!garder_mode) {
        fixer_mode_auxiliaire(false);
        fixer_ouvert_client_udp(false);
        fixer_ouvert_internet(false);
      }
    } else {
      // Quitting: the program ends; the table windows go now rather than with the
      // program's last statics.
      liberer_tables();
      fin_fermer();
    }
  } catch (const std::exception& e) {
    console(std::string("CLOSE COMPETITION ERROR ") + e.what());
  }
  return true;
}

void fin_fermer() {
  // Closed without saving: what a failed save left pending is dropped.
  abandonner_ecritures_en_attente();
  echec_signale = false;
  if (!estAuxiliaireOuDiapo()) liberer_verrou_competition();
  raz_fichiers_refuses();
  DossiersCompetition& d = dossiers_competition();
  d.competition.clear();
  d.copie.clear();
  d.copie_active = false;
  // The title no longer names the folder (a caption refreshed while closing still did).
  maj_titre();
}

void fermer_commande() {
  if (!option_texte("SVG_sur_probleme").empty()) {
    fenetre->terminer_programme();
    return;
  }
  const bool ferme = fermer_compe(true, false, false);
  console(std::string("========= ") +
          (ferme ? "fermeture compétition" : "ECHEC fermeture compétition"));
}

bool peut_quitter(const std::string& nom_programme) {
  if (!competition_ouverte()) return true;
  Drapeau quitte(quitter_en_cours, true);
  try {
    const std::string nom = nom_programme.substr(0, nom_programme.find('('));
    if (!question(texte_maj("justequitter") + " " + nom, false)) return false;
    return fermer_compe(true, false, true);
  } catch (const std::exception& e) {
    // An error while asking must not end the program with the competition unsaved.
    erreur_console(std::string("ERROR while quitting: ") + e.what());
    journal_erreur(std::string("ERROR while quitting: ") + e.what());
    return false;
  }
}

}  // namespace valdore

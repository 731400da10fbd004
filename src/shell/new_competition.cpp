/*
 * Creates a new competition or common-data base, from the menu command down to the folder on disk.
 * NouvellecomptitionClick closes the open competition, then picks a path. For a competition, the
 * kind comes from the user, an XML file or the web service; it decides the dictionary to load,
 * after which the object is filled, edited and written to its folder. The result is then saved
 * again, closed and reopened by the ordinary opening, while a common-data base stays open as
 * created. The object being built lives in global symbols, which fermer_competition_creee clears
 * on cancelling. Hooks in services_creation replace default steps where set.
 */
#include "shell/new_competition.h"

#include "base/character_sets.h"
#include "base/code_page.h"
#include "base/console.h"
#include "base/errors.h"
#include "base/file_helpers.h"
#include "base/interaction.h"
#include "base/run_log.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/action_history.h"
#include "competition/backups.h"
#include "competition/competition_file.h"
#include "competition/current_competition.h"
#include "competition/folder_helpers.h"
#include "competition/folder_lock.h"
#include "competition/options.h"
#include "competition/station_state.h"
#include "dictionary/data_dictionary.h"
#include "entities/competition_storage.h"
#include "entities/entity_editing.h"
#include "entities/entity_import.h"
#include "entities/entity_merge.h"
#include "entities/entity_table.h"
#include "entities/reserve.h"
#include "entities/table_files.h"
#include "entities/windows/entry_form.h"
#include "entities/windows/table_view.h"
#include "formats/competition_xml_reader.h"
#include "formats/xml_reader.h"
#include "lang/dates.h"
#include "lang/interpreter.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/os.h"
#include "platform/random_source.h"
#include "platform/settings.h"
#include "services/network_services.h"
#include "services/web_services.h"
#include "shell/web_open.h"
#include "web/xhtml_pages.h"

#include <filesystem>

namespace valdore {

namespace {

// The competition folder's main file, written by the folder code's own writer.
bool ecrire_principal(const std::string& dossier) {
  // The warning is shown here with the full path, so a caller that gets false only has to cancel.
  const EcritureCompetition e = ecrire_fichier_competition(dossier);
  if (!e.ok)
    attention(texte_maj("echec_enregistrement") + "\r" + dossier + nom_fichier_principal());
  return e.ok;
}

// The championship a categories file is for: "categories_fie.txt" is for "fie".
std::string championnat_des_categories(const std::string& fichier) {
  // The prefix test is made on the lower-cased name, so "Categories_FFE.txt" becomes
  // "categories_ffe.txt", loses its 11-character prefix and then its extension, leaving "ffe". A
  // name without the prefix gives an empty string, which matches no championship in
  // editer_competition.
  std::string n = minuscules(fichier);
  if (n.rfind("categories_", 0) != 0) return std::string();
  n.erase(0, 11);
  const size_t point = n.rfind('.');
  return point == std::string::npos ? n : n.substr(0, point);
}

// The schema folder: the one the creation is given, else the competition folder code's.
std::string dossier_des_schemas() {
  return services_creation().dossier_schemas ? services_creation().dossier_schemas()
                                             : dossier_schemas();
}

// The categories choice: a categories file of the schema folder's "categories" folder,
// loaded as the competition's category information.
void choisir_categories() {
  // The dialog gives a bare file name, so the folder is put back in front to load it. An empty
  // choice leaves the present categories as they are.
  const std::string dossier = dossier_des_schemas() + "/categories";
  const std::string choisi = choisir_fichier_categories(dossier);
  if (!choisi.empty()) charger_categories(dossier + "/" + choisi, choisi, true);
}

// A new formula at its start.
void nouvelle_formule() {
  Alo* formule = nouvel_objet(sym("formule"));
  // put_prop takes the value before the property name: this sets the property "etat" to the symbol
  // "debut".
  put_prop(formule, sym("debut"), sym("etat"));
  setqq(sym("ma_formule"), formule);
}

// The settings given by the creation's hook when there is one, else the user's own settings.
Reglages& reglages_creation() {
  return services_creation().reglages ? services_creation().reglages() : Reglages::utilisateur();
}

// The attribute of the file's information object (empty when absent).
std::string info(Alo* i, const char* cle) { return AloToTexte(get_prop(i, sym(cle))); }

// An empty text leaves the field untouched, so an attribute absent from the file never erases a
// value set earlier.
void copier_texte(Alo* c, const char* champ, const std::string& t) {
  if (!t.empty()) put_prop(c, StrToChaine(t), sym(champ));
}

// A letter of the file turned into the enumerated value of the competition's field.
void copier_lettre(Alo* c, const char* champ, const std::string& lettre) {
  if (lettre.empty()) return;
  // The enumerated type is read from the dictionary's description of the field, so the competition
  // dictionary must be loaded before this runs. A letter that yields no value leaves the field
  // unset.
  Alo* type = get_prop(description_champ(sym("competition"), sym(champ)), sym("type"));
  if (Alo* v = LettreToEnumere(lettre, type)) put_prop(c, v, sym(champ));
}

// Both an empty text and one that StrToDate cannot read leave the field as it was.
void copier_date(Alo* c, const char* champ, const std::string& t) {
  if (!t.empty())
    if (Date* d = StrToDate(t)) put_prop(c, d, sym(champ));
}

// The values an official XML file gives the new competition.
void valeurs_du_fichier(Alo* c, Alo* i, bool equipes, const std::string& encodage) {
  copier_texte(c, "Annee", info(i, "annee"));
  copier_lettre(c, "arme", info(i, "arme"));
  copier_lettre(c, "categorie", info(i, "categorie"));
  copier_texte(c, "championnat", info(i, "championnat"));
  copier_date(c, "date", info(i, "date"));
  // The start date falls back on the single date. With only "date" given, the date, DateDebut and
  // dateFin fields all end up on that same day.
  copier_date(c, "DateDebut",
              info(i, "datedebut").empty() ? info(i, "date") : info(i, "datedebut"));
  // The end date falls back on the DateDebut field, so this step has to follow the one that fills
  // it.
  if (!info(i, "datefin").empty())
    copier_date(c, "dateFin", info(i, "datefin"));
  else
    put_prop(c, get_prop(c, sym("DateDebut")), sym("dateFin"));
  copier_lettre(c, "domaine_compe", info(i, "domaine"));
  copier_texte(c, "federation", info(i, "federation"));
  copier_texte(c, "id", info(i, "id"));
  copier_texte(c, "IDTournoi", info(i, "idtournoi"));
  // The file's two identifiers each fill a second field used for the HTTP files: "id" goes to id
  // and CompeHTTPFichier, "idtournoi" to IDTournoi and EventHTTPFichier.
  copier_texte(c, "CompeHTTPFichier", info(i, "id"));
  copier_texte(c, "EventHTTPFichier", info(i, "idtournoi"));
  // This value comes from the program's options, not from the imported file.
  put_prop(c, get_prop(sym("options"), sym("OrganismeHTTPFichier")), sym("OrganismeHTTPFichier"));
  copier_texte(c, "Lieu", info(i, "lieu"));
  // Addresses are kept as texts; nothing is opened from them.
  copier_texte(c, "LiveURL", info(i, "liveurl"));
  copier_texte(c, "organisateur", info(i, "organisateur"));
  Symbole* sexe = sexe_de_texte(info(i, "sexe"));
  // French files mark the men's events "H" (hommes).
  if (!sexe && minuscules(info(i, "sexe")) == "h") sexe = sym_masculin();
  if (sexe) put_prop(c, sexe, sym_sexe());
  copier_texte(c, "titre_reduit", info(i, "titrecourt"));
  copier_texte(c, "TitreCourtTournoi", info(i, "titrecourttournoi"));
  copier_texte(c, "titre_ligne", info(i, "titrelong"));
  copier_texte(c, "TitreLongTournoi", info(i, "titrelongtournoi"));
  // Without a first title of its own, the competition takes the long title, which then serves for
  // both titre_ligne and titre1.
  copier_texte(c, "titre1", info(i, "titre1").empty() ? info(i, "titrelong") : info(i, "titre1"));
  copier_texte(c, "titre2", info(i, "titre2"));
  copier_texte(c, "titre3", info(i, "titre3"));
  copier_texte(c, "titre4", info(i, "titre4"));
  copier_texte(c, "URLorganisateur", info(i, "urlorganisateur"));
  copier_texte(c, "VideoURL", info(i, "videourl"));
  copier_texte(c, "ZoneHoraire", info(i, "zonehoraire"));
  copier_texte(c, "ville_org", info(i, "ville"));
  copier_texte(c, "nation_org", info(i, "nation"));
  // The network identifier is reduced to a valid file name. If the field stays blank,
  // remplir_competition_creee draws a random one.
  copier_texte(c, "id_reseau", nom_fichier_valide(info(i, "identifiantreseau")));
  const std::string h = minuscules(info(i, "handisport"));
  // Unlike the texts above, this field is written in every case: anything but "oui" or "yes", an
  // absent attribute included, gives "non".
  put_prop(c, sym(h == "oui" || h == "yes" ? "oui" : "non"), sym("handisport"));
  if (!encodage.empty()) {
    copier_texte(c, "encoding", encodage);
    copier_texte(c, "encoding_initial", encodage);
  }
  // The short title later proposes the folder name, so a blank one is built from weapon, category
  // and kind: weapon "e" and category "s" give "ES-eq" for teams and "ES-in" for individuals.
  if (trim_espaces(get_prop_texte(c, sym("titre_reduit"))).empty())
    copier_texte(c, "titre_reduit",
                 majuscules(info(i, "arme")) + majuscules(info(i, "categorie")) + "-" +
                     (equipes ? "eq" : "in"));
  for (const char* k : {"IndexAuto", "PubliPoulesHTTP", "PubliTableauxHTTP"})
    put_prop(c, sym_vrai(), sym(k));
}

// The context and categories files of a championship, when they stand in the resource
// folders: for the official championships (FIE, EFC) the general context and the FIE
// categories, otherwise the context and categories of the options (no categories in the
// common-data application).
void charger_contexte_par_championnat(const std::string& championnat) {
  const std::string c = minuscules(championnat);
  // The comparison ignores case, and an empty championship counts as not official, so it takes the
  // context named in the options.
  const bool officiel = !mode_commondata() && (c == "fie" || c == "efc");
  const std::string nom = officiel ? "contexte_gene.txt" : fichier_contexte_option();
  const std::string chemin = chemin_absolu(repertoire_base()) + "/" + nom;
  // A missing file is passed over without a message, and whatever context was loaded before stays
  // in force.
  if (std::filesystem::exists(chemin)) charger_contexte(chemin, nom, false);
  if (mode_commondata()) return;
  const std::string categories =
      officiel ? std::string("categories_fie.txt") : option_texte("info_categorie");
  const std::string fichier = dossier_des_schemas() + "/categories/" + categories;
  // The name is tested as well as the path: with an empty option the path would be the
  // "categories" folder itself, which may well exist.
  if (!categories.empty() && std::filesystem::exists(fichier))
    charger_categories(fichier, categories, false);
}

// The folder under the competitions folder: the proposed name, made unique, confirmed or
// changed by the user (the typed name is made safe as well); empty when cancelled.
std::string dossier_nouvelle_competition(const std::string& propose) {
  const std::string base = services_creation().dossier_competitions
                               ? services_creation().dossier_competitions()
                               : chemin_absolu(dossier_competitions());
  std::string nom = propose;
  // lire_champs edits two texts; only the first is wanted here, so the second is an empty
  // placeholder.
  std::string vide;
  bool ok = false;
  lire_champs("string", "", texte_maj("nom_dossier_compe"), ok, nom, vide, "");
  if (!ok) return std::string();
  nom = nom_dossier_competition(nom);
  std::string dossier = base + "/" + nom;
  // A taken name gets a number without asking the user again: if "Open" exists "Open_2" is tried,
  // then "Open_3", until a free one is found.
  for (int n = 2; std::filesystem::exists(dossier); ++n)
    dossier = base + "/" + nom + "_" + std::to_string(n);
  // A folder that cannot be created gives the same empty result as a cancelled dialog, so callers
  // have one case to test.
  if (!creer_repertoire_avertir(dossier)) return std::string();
  return dossier;
}

}  // namespace

// The single set of hooks shared by the whole program, made at the first call. An empty hook means
// the default step is used or, for retenir_id_web, that the step is skipped.
ServicesCreation& services_creation() {
  static ServicesCreation s;
  return s;
}

// Turns a title into a folder name by filtering its characters, dropping leading dots, cutting to
// 64 bytes and, if nothing is left, using "competition". The order matters: filtering can bring a
// dot to the front, so the dots are removed after it.
std::string nom_dossier_competition(const std::string& titre) {
  std::string r = garder_alphanum_et(titre, "-_.()");
  // When the name holds nothing but dots, find_first_not_of returns npos and the whole text is
  // erased. Names such as "." and "..", which would point at existing folders, therefore end as
  // "competition", while "..Open" becomes "Open".
  r.erase(0, r.find_first_not_of('.') == std::string::npos ? r.size() : r.find_first_not_of('.'));
  if (r.size() > 64) r.resize(64);
  return r.empty() ? std::string("competition") : r;
}

// Builds eight letters, each "a" plus a draw from the shared random source. Nothing here checks
// that the identifier is not already in use.
std::string id_reseau_hasard() {
  std::string r;
  for (int i = 0; i < 8; ++i) r += static_cast<char>('a' + SourceHasard::commune().entier(26));
  return r;
}

// Makes a display list of the fencer or team class show the affiliation that suits the domain:
// nation1 for an international competition, club1 for any other. The parameter reglage names the
// class property that holds the list.
void echanger_affiliation_liste(const std::string& reglage, Alo* domaine) {
  Symbole* classe = voc().tireur;
  // The team class is used only when the event is by teams and that class is really loaded;
  // otherwise the fencer class is changed.
  if (est_par_equipes() && est_objet(val_symbole(voc().equipe))) classe = voc().equipe;
  Alo* liste = get_prop(classe, sym(reglage.c_str()));
  const bool international = domaine == sym("international");
  Symbole* voulu = sym(international ? "nation1" : "club1");
  Symbole* autre = sym(international ? "club1" : "nation1");
  // If the wanted field is already listed nothing is done, since a replacement would make it
  // appear twice.
  if (memq(voulu, liste)) return;
  for (Alo* l = liste; consp(l); l = cdr(l))
    if (car(l) == autre) {
      // The cell is changed in place, so the field keeps its position among the columns and the
      // property need not be set again. Only the first occurrence is replaced.
      rplaca(l, voulu);
      return;
    }
}

// Shows the competition's entry form modally and returns true when the user accepts it. After that
// it adapts what depends on the domain and the championship; suite only chooses the wording of the
// button, "suite" or "fermer".
bool editer_competition(Alo* c, bool suite) {
  Symbole* classe = classe_competition();
  if (!est_objet(c) || !est_objet(val_symbole(classe))) return false;
  // The identifier is read-only for the official championships.
  if (Alo* id = description_champ(classe, sym("id_reseau")))
    put_prop(id, get_prop(c, sym("saisie_id_bloquee")) == sym_vrai() ? sym_vrai() : nullptr,
             voc().saisie_bloquee);
  // Kept from before the form opens, to tell afterwards whether the user changed the domain.
  Alo* domaine_avant = get_prop(c, sym("domaine_compe"));
  auto f = creer_fiche_saisie(classe, get_prop(classe, voc().champs_affiches), nullptr,
                              texte(suite ? "suite" : "fermer"), texte("parametres"));
  f->fixer_position(50, 80);
  f->initSaisie(c, false, 1);
  if (f->montrer_modal() != resultats::ok) return false;
  Alo* domaine = get_prop(c, sym("domaine_compe"));
  // The pointers are compared first, then the contents, because an unchanged domain may come back
  // as another object of equal value. Lists the user has arranged are thus altered only after a
  // real change.
  if (!mode_commondata() && domaine != domaine_avant && !egal_alo(domaine, domaine_avant))
    for (const char* r : {"champs_info_pou_select", "champs_info_tab_select",
                          "champs_feuilles_pou_select", "champs_feuilles_match_select"})
      echanger_affiliation_liste(r, domaine);
  // Offers other categories when those in the options are for another championship: with
  // "categories_fie.txt" and "FFE", "ffe" differs from "fie" and the question is asked. Declining
  // it does not cancel the edit.
  const std::string championnat = minuscules(trim_espaces(get_prop_texte(c, sym("championnat"))));
  if (!mode_commondata() && (championnat == "fie" || championnat == "ffe") &&
      championnat != championnat_des_categories(option_texte("info_categorie")) &&
      question(texte("cat_pas_pour_championnat") + " (" + majuscules(championnat) + ")\r" +
                   texte("modifier_categories"),
               true))
    choisir_categories();
  return true;
}

// Serves at any stage of a creation: the tables are released only if some exist, and the four
// global objects are cleared whichever kind was being made. Nothing is saved, so a caller that
// wants to keep changes must write them first.
void fermer_competition_creee() {
  // The tables made by the folder code are released by it, without saving.
  if (!fenetres_tables().empty()) enregistrer_tout_et_liberer(false);
  for (const char* s : {"ma_competition", "ma_formule", "mes_criteres_arbitres", "mes_CommonData"})
    setqq(sym(s), nullptr);
  fixer_competition_ouverte(false);
}

bool creer_common_data(std::string& dossier) {
  dossier.clear();
  // The classes of the common base come from its own schema file alone.
  const Vocabulaire& v = voc();
  // Each class symbol is emptied before the schema is read, so no definition from an earlier
  // competition dictionary remains beside the common base.
  for (Symbole* s :
       {v.competition, v.formule, v.tour_de_poules, v.suite_tableaux, v.description_tableau,
        v.multi_affichage, v.criteres_arbitres, v.matchencours, v.tireur, v.equipe, v.arbitre,
        v.assistant, v.club, v.ligue, v.nation, v.piste, v.url_live_video, v.fichier_web})
    setqq(s, nullptr);
  Symbole* classe = sym("CommonData");
  setqq(classe, nullptr);
  const std::string schema = dossier_des_schemas() + "/SchemaCommon.ptt";
  // A successful load is not enough: the class must also have itself as its type, which shows that
  // the file really defined CommonData.
  if (!charger_definitions(schema, FiltreDefinitions::schema()) ||
      get_prop(classe, v.type) != classe) {
    erreur_console("ERROR common data: no class CommonData in " + schema);
    setqq(classe, nullptr);
    return false;
  }
  verifier_classe_competition();
  Alo* c = nouvel_objet(classe);
  setqq(sym("mes_CommonData"), c);
  put_prop(c, StrToChaine(contexte_logs().ligne_version), sym("version"));
  put_prop(c, StrToChaine(id_reseau_hasard()), sym("id_reseau"));
  charger_contexte_par_championnat("");
  // Undoes the creation and returns false, so that each failing step can simply return its result.
  // fin_fermer is added only once a competition folder is set, and the class is emptied last,
  // after the objects that use it.
  auto annuler = [&] {
    information(texte("creation_annulee"));
    fermer_competition_creee();
    if (!repertoire_competition().empty()) fin_fermer();
    setqq(classe, nullptr);
    return false;
  };
  auto& editer = services_creation().editer_competition;
  if (!(editer ? editer(c, true) : editer_competition(c, true))) return annuler();
  // Run after the form, since the user may have typed a new network identifier there.
  normaliser_id_reseau(true);
  dossier =
      dossier_nouvelle_competition(nom_dossier_competition(get_prop_texte(c, sym("titre_reduit"))));
  if (dossier.empty()) return annuler();
  DossiersCompetition& d = dossiers_competition();
  // The competition and auxiliary folders are recorded before the lock is taken, and the lock is
  // held before any table is made or written.
  d.competition = dossier;
  d.auxiliaire = dossier + "-AUX";
  if (!prendre_verrou_competition(dossier)) return annuler();
  creer_les_tables();
  fixer_competition_ouverte(true);
  // The tables are written before the main file, and one failure cancels the whole creation.
  for (auto& t : fenetres_tables())
    if (!enregistrerTable(t.get(), dossier)) return annuler();
  auto& enregistrer = services_creation().enregistrer_competition;
  if (!(enregistrer ? enregistrer(dossier) : ecrire_principal(dossier))) return annuler();
  etat_menus_ouverture();
  marquer_modifiee();
  if (TFicheEntites* t = fiche_table(v.arbitre)) vue_table(*t).montrer();
  return true;
}

namespace {

// Asks the web service for the connection and the competition's identifier (checked by the
// service) and takes its character set and kind; false when the user gives up or the service
// cannot be reached.
bool demander_donnees_web(bool& equipes, std::string& codage_web) {
  // The connection and the competition's identifier, asked and checked by the web service.
  Reglages& reglages = reglages_creation();
  if (url_service_web(reglages).empty()) {
    attention(texte("donnees_web_indisponibles"));
    return false;
  }
  // The transport installed at start-up when there is one, else the plain GET over HTTP.
  struct Transport {
    // Members are initialised in the order they are declared, so avant copies the installed
    // transport before the constructor may replace it. The destructor puts that copy back on every
    // way out of the function, early returns and exceptions included.
    TransportWeb& t = transport_web();
    std::function<std::string(const std::string&)> avant = t.get_direct;
    Transport() {
      if (!t.get_direct)
        t.get_direct = [](const std::string& a) {
          return get_direct_http(a, delai_lecture_web_s(reglages_creation()));
        };
    }
    ~Transport() { t.get_direct = avant; }
  } transport;
  // "?" makes the service ask the user; the variable is then read back as the identifier to keep.
  std::string identifiant = "?", genre;
  if (!demander_compe_web(identifiant, genre, codage_web, false, reglages)) return false;
  int numero = CHARSET_INCONNU;
  std::string libelle;
  if (!codage_web.empty()) chercher_codage(codage_web, numero, libelle);
  // An unrecognised character set is cleared, so that remplir_competition_creee does not record it
  // as the competition's encoding.
  if (numero != CHARSET_INCONNU)
    fixer_codage_choisi(numero, codage_web, libelle);
  else
    codage_web.clear();
  equipes = genre == "par_equipes";
  if (services_creation().retenir_id_web) services_creation().retenir_id_web(identifiant);
  return true;
}

// Reads the competition file that the user chooses into doc and takes its kind from its
// document type; false when no file is chosen or it cannot be read.
bool lire_fichier_xml(DocumentXml& doc, bool& equipes) {
  DemandeFichier d;
  d.titre = texte_maj("fic_xml_pour_comp");
  d.dossier_initial = repertoire_base();
  d.filtre = "XML|*.xml";
  auto f = dialogues().fichier(d);
  if (!f) return false;
  // This list only serves the reading and is released on both paths, after success and in the
  // handler.
  Alo* classes = liste3(sym("equipe"), sym("tireur"), sym("arbitre"));
  try {
    doc = lire_document_competition(*f, classes);
  } catch (const erreur_gene& e) {
    liberer(classes);
    // A file that cannot be read is noted in the trace only, and the caller then stops as if no
    // file had been chosen.
    tracer(e.message());
    return false;
  }
  liberer(classes);
  if (doc.doctype == sym("BaseCompetitionParEquipes")) {
    equipes = true;
  } else if (doc.doctype == sym("BaseCompetitionIndividuelle")) {
    equipes = false;
  } else {
    // Released here because creer_competition sets up its own releasing guard only after this
    // function has returned.
    liberer_document_xml(doc);
    erreur(texte_maj("doctype_incorrect") + "\r" + texte_maj("doctype_correct_sont") +
           "\rBaseCompetitionIndividuelle\rBaseCompetitionParEquipes");
  }
  return true;
}

// The first values of a new competition: its kind, version, the imported file's values, the
// web service's character set, its date and network identifier; true for an official
// (FIE or EFC) championship.
bool remplir_competition_creee(Alo* c, bool equipes, bool avec_xml, DocumentXml& doc,
                               const std::string& codage_web, bool du_web) {
  // Order matters here: the file's values come first, the web service's character set then
  // replaces the file's, and the defaults for date and identifier only fill what is still empty.
  put_prop(c, IntToEnt(0), sym("NoDerModif"));
  put_prop(c, sym(equipes ? "par_equipes" : "individuelle"), sym("type_compe"));
  put_prop(c, StrToChaine(contexte_logs().ligne_version), sym("version"));
  put_prop(c, IntToEnt(90), sym("version_fic"));
  if (mode_multi()) put_prop(c, sym_vrai(), sym("multi"));
  if (avec_xml) valeurs_du_fichier(c, info_document(doc), equipes, doc.encodage);
  if (!codage_web.empty()) {
    copier_texte(c, "encoding", codage_web);
    copier_texte(c, "encoding_initial", codage_web);
  }
  // The context depends on the championship just read from the file; for a web competition it is
  // not loaded here.
  if (!du_web) charger_contexte_par_championnat(get_prop_texte(c, sym("championnat")));
  if (!get_prop(c, sym("date"))) {
    const DateHeure m = horloge().maintenant();
    put_prop(c, nouvelle_date(m.jour, m.mois, m.annee), sym("date"));
  }
  if (trim_espaces(get_prop_texte(c, sym("id_reseau"))).empty())
    put_prop(c, StrToChaine(id_reseau_hasard()), sym("id_reseau"));
  const std::string ch = minuscules(get_prop_texte(c, sym("championnat")));
  const bool officiel = ch == "fie" || ch == "efc";
  // Locks the network identifier in editer_competition, but only when an official championship
  // also came with an "id": "FIE" with an id is locked, "FIE" without one stays editable.
  if (officiel && !get_prop_texte(c, sym("id")).empty())
    put_prop(c, sym_vrai(), sym("saisie_id_bloquee"));
  return officiel;
}

// Creates the entities of the imported file in their tables and takes those the tables held
// in reserve; false (the error shown) when an entity cannot be created.
bool importer_entites_xml(DocumentXml& doc, Alo* c) {
  int doublons = 0;
  const std::string id = get_prop_texte(c, sym("id"));
  for (const char* k : {"equipe", "tireur", "arbitre"}) {
    // A class without a table window, as may happen with teams in an individual event, is skipped.
    if (!fiche_table(sym(k))) continue;
    Alo* elements = elements_document(doc, sym(k));
    int crees = 0;
    try {
      creer_entites_importees(sym(k), elements, id, doublons, crees, true);
    } catch (const erreur_gene& e) {
      // The list's cells are released on the failing path as well as on the normal one below.
      liberer_cellules(elements);
      attention(e.message());
      return false;
    }
    liberer_cellules(elements);
  }
  rapport_import_xml(info_document(doc));
  for (const char* k : {"tireur", "arbitre"}) {
    TFicheEntites* t = fiche_table(sym(k));
    if (t && t->liste_reserve) {
      // The import works on a copy with its own reference, so changes made meanwhile to the
      // table's reserve list cannot disturb the walk through it.
      Alo* l = copylist(t->liste_reserve);
      incr_compte(l);
      importertous(t, l, false);
      dereferencer(l);
      t->vider_reserve();
    }
  }
  // Teams, clubs, leagues and nations still in reserve are dropped, whereas the fencers and
  // referees above are imported first.
  if (TFicheEntites* te = fiche_table(sym("equipe"))) te->vider_reserve();
  for (const char* k : {"club", "ligue", "nation"})
    if (TFicheEntites* t = fiche_table(sym(k))) t->vider_reserve();
  return true;
}

}  // namespace

// For callers that do not need to know whether the data came from the web service.
bool creer_competition(std::string& dossier) {
  bool du_web = false;
  return creer_competition(dossier, du_web);
}

bool creer_competition(std::string& dossier, bool& depuis_web) {
  dossier.clear();
  depuis_web = false;
  int indice = 1;
  bool ok = false;
  choix(texte_maj("nouv_compe"),
        texte_accorde("individuelle", "competition") + "\r" +
            texte_accorde("par_equipes", "competition") + "\r" + texte("a_partir_fic_xml") + "\r" +
            texte("a_partir_donnes_brivo"),
        indice, ok);
  // The choices are numbered from 1 in the order of the text: individual, teams, XML file, web
  // service.
  if (!ok || indice < 1 || indice > 4) return false;
  if (mode_multi() && (indice == 2 || indice == 4)) {
    attention("Impossible dans ValdoreMulti");
    return false;
  }
  // Provisional for choices 3 and 4: the document type or the web service's answer replaces it
  // before the dictionary is loaded.
  bool equipes = indice == 2;
  const bool du_web = indice == 4;
  depuis_web = du_web;
  std::string codage_web;
  if (du_web && !demander_donnees_web(equipes, codage_web)) return false;
  DocumentXml doc;
  const bool avec_xml = indice == 3;
  if (avec_xml && !lire_fichier_xml(doc, equipes)) return false;
  // Releases the document at every later return, whether the creation succeeds, fails or is
  // cancelled.
  struct Liberation {
    DocumentXml& d;
    ~Liberation() { liberer_document_xml(d); }
  } liberation{doc};

  vider_encodages_xml();
  const std::string schemas =
      services_creation().dossier_schemas ? services_creation().dossier_schemas() : "";
  std::string erreur_schema;
  // The kind must be settled by now, as it selects the dictionary; the objects made below need the
  // classes it defines.
  if (!charger_dictionnaire_competition(
          equipes ? SorteCompetition::par_equipes : SorteCompetition::individuelle, schemas,
          &erreur_schema))
    return false;
  verifier_classe_competition();
  Alo* c = nouvel_objet(sym("competition"));
  setqq(sym("ma_competition"), c);
  setqq(sym("mes_criteres_arbitres"), nouvel_objet(sym("criteres_arbitres")));
  // Tells the user, clears what has been built in memory and returns false. A folder already
  // created on disk is not removed.
  auto annuler = [&] {
    information(texte("creation_annulee"));
    fermer_competition_creee();
    return false;
  };
  const bool officiel = remplir_competition_creee(c, equipes, avec_xml, doc, codage_web, du_web);
  normaliser_id_reseau(false);
  if (du_web) {
    // The tables receive the service's data through the data exchange of a web client.
    creer_les_tables();
    if (!services_reseau().init_classes_udp(true)) return annuler();
  }

  auto& editer = services_creation().editer_competition;
  if (!(editer ? editer(c, true) : editer_competition(c, true))) return annuler();
  // Repeated after the form, because the identifier normalised above may have been edited.
  normaliser_id_reseau(true);
  put_prop(c, BoolToAlo(officiel), sym("modeFIE"));
  calculer_mode_FIE();

  dossier =
      dossier_nouvelle_competition(nom_dossier_competition(get_prop_texte(c, sym("titre_reduit"))));
  if (dossier.empty()) return annuler();
  if (du_web) {
    // What the service sent is written whole into the folder, then stamped to be sent again.
    if (!est_objet(val_symbole(sym("ma_formule")))) nouvelle_formule();
    // A copy is passed, so dossier keeps its value whatever the call does to its argument.
    std::string cible = dossier;
    if (enregistrer_copie_sauvegarde("enregistrer", "", false, cible))
      services_web().marquer_tout_a_envoyer(true);
  }
  if (!ecrire_fichier_sur(dossier + "/etat.txt", dossier + "\r\n")) return annuler();
  // A web competition already has its tables and formula at this point, so only the other kinds
  // make them here.
  if (!du_web) {
    if (!ecrire_fichier_sur(dossier + "/droit.txt", "canread=1\r\n")) return annuler();
    nouvelle_formule();
    creer_les_tables();
  }
  fixer_competition_ouverte(true);
  // The import fills the tables, so it comes after they are made and before they are saved.
  if (avec_xml && !importer_entites_xml(doc, c)) return annuler();
  // These counters sit on the class symbols, not on the competition object, so they are reset
  // explicitly.
  for (const char* k : {"suite_tableaux", "tour_de_poules"})
    put_prop(sym(k), IntToEnt(0), sym("nombre"));
  for (const char* k : {"HTTPbrivoEnvoi", "HTTPhtmlEnvoi", "HTTPliveEnvoi"})
    put_prop(c, sym_vrai(), sym(k));
  for (auto& t : fenetres_tables())
    if (!enregistrerTable(t.get(), dossier)) return annuler();
  auto& enregistrer = services_creation().enregistrer_competition;
  if (!(enregistrer ? enregistrer(dossier) : ecrire_principal(dossier))) return annuler();
  if (TFicheEntites* t = fiche_table(sym("tireur"))) vue_table(*t).montrer();
  if (equipes)
    if (TFicheEntites* t = fiche_table(sym("equipe"))) vue_table(*t).montrer();
  std::string manque;
  // Date and identifier were given defaults before the form, so these messages concern values
  // emptied since. They only inform: the competition is already created.
  if (!get_prop(c, sym("date"))) manque += texte_maj("pas_date") + "\r";
  if (get_prop_texte(c, sym("id_reseau")).empty()) manque += texte_maj("pas_id_reseau") + "\r";
  if (!manque.empty()) information(manque);
  return true;
}

bool ouvrir_competition_creee(const std::string& dossier) {
  // The merge of duplicate affiliations may have changed the tables since they were saved.
  for (auto& t : fenetres_tables())
    if (!enregistrerTable(t.get(), dossier)) return false;
  // Closing releases the tables without saving, so the writing above has to come first. The
  // competition is then read back from its folder like any existing one.
  fermer_competition_creee();
  return ouvrir_ceci(dossier + nom_fichier_principal(), false, false, false);
}

void NouvellecomptitionClick() {
  // Guards against a second click while the dialogs of the first creation are open. It is set only
  // after the open competition has been closed, and the paths below reset it before leaving.
  static bool occupe = false;
  if (occupe) return;
  // One competition at a time: the open one is closed first, as the Close command does;
  // when it stays open (its saving failed, or the program is ending) nothing is created.
  if (competition_ouverte()) {
    fermer_commande();
    if (competition_ouverte()) return;
  }
  occupe = true;
  try {
    vider_encodages_xml();
    services_reseau().raz_date_OED();
    std::string dossier;
    bool du_web = false;
    if (mode_commondata()) {
      // A common-data base is not reopened, so its state file, console lines and tab are handled
      // directly here.
      if (creer_common_data(dossier)) {
        raz_ecriture_etat();
        console("========= new " + mot_base_ouverte() + " : " +
                get_prop_texte(competition_courante(), sym("titre_reduit")));
        console(dossier);
        aller_au_bon_onglet();
      }
    } else if (creer_competition(dossier, du_web)) {
      // Duplicates are merged while the new tables are still in memory; ouvrir_competition_creee
      // then saves the merged result.
      fusionner_doublons_affiliations();
      if (!ouvrir_competition_creee(dossier)) {
        console("ERROR new competition | cannot open " + dossier);
        occupe = false;
        return;
      }
      raz_ecriture_etat();
      debuter_historique_dans(repertoire_competition());
      // For a web competition this was already called, with true, inside creer_competition.
      if (!du_web) services_reseau().init_classes_udp(false);
      console("========= new " + mot_base_ouverte() + " : " +
              get_prop_texte(competition_courante(), sym("titre_reduit")));
      console(dossier);
      if (du_web && competition_ouverte()) services_web().montrer_fiche_http(true);
    }
  } catch (const erreur_gene& e) {
    // The error goes to the console and the flow continues to the line that clears occupe, so the
    // command can be used again.
    console("ERROR new competition | " + e.message());
  }
  occupe = false;
}

}  // namespace valdore

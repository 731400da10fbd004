/*
 * Builds a new model object from the document on screen, writes it to a text file and, in
 * model-creator mode, can first post it to a web service. The save command drives this: the type
 * builder adds its own keys to the common ones, and the object belongs to the save until it
 * returns. The upload comes before the file dialog because its web name can become the proposed
 * file name, and its name and title end up in the saved file. Memorising goes the other way,
 * putting the class formats into the current model in place.
 */
#include "documents/display_models.h"

#include "base/character_sets.h"
#include "base/interaction.h"
#include "base/run_log.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/competition_files.h"
#include "competition/current_competition.h"
#include "competition/folder_helpers.h"
#include "documents/document_engine.h"
#include "documents/model_files.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "lang/value_printer.h"
#include "platform/http.h"
#include "platform/os.h"
#include "pools/formula.h"
#include "services/document_services.h"
#include "services/web_requests.h"
#include "services/web_services.h"

#include <algorithm>
#include <vector>

namespace valdore {

namespace {

// The current model's value under the key put under the same key of the new model (an
// absent key stays absent); lists and objects are copied so that neither model changes the
// other's.
void copier(Alo* nouveau, Alo* courant, const char* cle) {
  Alo* v = get_prop(courant, sym(cle));
  if (v) put_prop(nouveau, copytree(v), sym(cle));
}

void copier_tous(Alo* nouveau, Alo* courant, std::initializer_list<const char*> cles) {
  for (const char* c : cles) copier(nouveau, courant, c);
}

// The value the document's class keeps under a formats key (a copy), or nil.
Alo* copie_formats(MoteurDocument& m, Symbole* cle) {
  // A null key, or a document whose class has no formats, gives nil, and the builder then leaves
  // the key out of the new model.
  if (!cle || !m.formats_classe) return nullptr;
  Alo* v = get_prop(m.formats_classe, cle);
  return v ? copytree(v) : nullptr;
}

// The pool range of a pools model as saved: one pool gives 0 and 0 (the pool chosen when
// shown), a range up to the round's last pool 1 and 1000 (every pool however many there
// are), any other range as it stands.
void normaliser_poules(Alo* nouveau, Alo* courant) {
  // With 8 pools in the round, 3 to 3 becomes 0 and 0, 5 to 8 becomes 1 and 1000, and 2 to 5 is
  // kept. The single-pool test comes first, so 8 to 8 is saved as one pool and not as the whole
  // round.
  const int de = get_prop_entier(courant, sym("de")), a = get_prop_entier(courant, sym("a"));
  const int poules = nb_poules_tour(get_prop_entier(courant, sym("tour")));
  int d = de, f = a;
  if (de == a)
    d = f = 0;
  else if (a == poules) {
    d = 1;
    f = 1000;
  }
  put_prop(nouveau, IntToEnt(d), sym("de"));
  put_prop(nouveau, IntToEnt(f), sym("a"));
}

// Both separators count, whatever the platform: "models\list/final.txt" gives "final.txt". A path
// without a separator is returned whole, and one that ends with a separator gives an empty name.
std::string apres_derniere_barre(const std::string& chemin) {
  const size_t barre = chemin.find_last_of("/\\");
  return barre == std::string::npos ? chemin : chemin.substr(barre + 1);
}

}  // namespace

std::string chemin_modele_txt(const std::string& chemin) {
  // The last dot may belong to a folder: for "v1.2/final" the tail is ".2/final", which differs
  // from ".txt", so the extension is added. "final.TXT" passes the test and keeps its capitals.
  const size_t point = chemin.rfind('.');
  if (point == std::string::npos || en_minuscules(chemin.substr(point)) != ".txt")
    return chemin + ".txt";
  return chemin;
}

Alo* construire_modele_affichage(MoteurDocument& m) {
  Alo* courant = m.modele;
  Alo* n = creer_objet();
  put_prop(n, sym(m.typedoc.c_str()), sym("type"));
  if (m.classe_base) put_prop(n, m.classe_base, sym("classeDeBase"));
  // Fields, widths, selection and order come from the formats of the class, not from the current
  // model, so changes not yet memorised in the model are saved too.
  if (Alo* v = copie_formats(m, m.cle_champs_select)) put_prop(n, v, sym("champs_info_select"));
  if (Alo* v = copie_formats(m, m.cle_champs_taille)) put_prop(n, v, sym("champs_info_taille"));
  put_prop(n, m.liste_format_courante(), sym("champs_info_format"));
  if (Alo* v = copie_formats(m, m.cle_selection_select)) put_prop(n, v, sym("selection_select"));
  if (Alo* v = copie_formats(m, m.cle_ordre_select)) put_prop(n, v, sym("ordre_select"));
  copier_tous(n, courant, {"tempo", "cacher_noms_champs", "titre_modele"});
  // Title texts and styles go together with the titre_modele key: without it they are left out,
  // even when the current model holds some.
  if (get_prop(courant, sym("titre_modele")))
    copier_tous(n, courant,
                {"titre1", "titre2", "titre3", "titre4", "style1", "style2", "style3", "style4"});
  copier_tous(n, courant,
              {"sous_titre_coche", "banniereHaute", "banniereBasse", "TqBanniere1", "TqBanniere2",
               "posiBanniere1", "posiBanniere2", "blancBanniere1", "blancBanniere2"});
  return n;
}

Alo* construire_modele_type(MoteurDocument& m) {
  const std::string& t = m.typedoc;
  Alo* c = m.modele;
  // The keys are chosen before the object is created, so an unknown type returns nil with nothing
  // to free. An empty list, as for poule_sheets, is a known type with no key of its own.
  std::vector<const char*> cles;
  if (t == "list")
    cles = {"grille"};
  else if (t == "poule")
    cles = {"poulesConst", "arbitre",          "NomSur10", "nbPoulesPage",
            "sous_titre",  "avec_noms_champs", "lignes",   "avec_clasmt"};
  else if (t == "poule_ranking")
    cles = {"grille", "typeClas", "message_clas"};
  else if (t == "poule_sheets")
    cles = {};
  else if (t == "match_sheets")
    cles = {"ordre", "critereSaut", "video"};
  else if (t == "team_sheets")
    cles = {"PoulTab", "de", "a", "NomSur10"};
  else if (t == "time_piste")
    cles = {"grille", "afficherHeure", "afficherPiste", "afficherPlace"};
  else if (t == "tableau")
    cles = {"de",
            "a",
            "avec_battus",
            "avec_gauche",
            "nom_t1_gauche",
            "nom_t2_gauche",
            "arbitre",
            "NomSur10",
            "piste",
            "avec_nom",
            "sur2lignes",
            "uneZone",
            "NombreMatches",
            "NumeroPage",
            "jusquauRang",
            "lignes",
            "avec_clasmt",
            "sous_titre",
            "avec_noms_champs"};
  else if (t == "tableau_ranking")
    cles = {"grille", "typeClas", "nomSuite", "message_clas"};
  else if (t == "general_ranking")
    cles = {"grille", "typeClas", "decalage", "message_clas"};
  else
    return nullptr;
  Alo* n = construire_modele_affichage(m);
  for (const char* cle : cles) copier(n, c, cle);
  // The round shown is not copied: both pool types are saved with the fixed value 100.
  // normaliser_poules still counts the pools of the real round, because it reads that round from
  // the current model.
  if (t == "poule" || t == "poule_ranking") {
    if (t == "poule") normaliser_poules(n, c);
    put_prop(n, IntToEnt(100), sym("tour"));
  }
  return n;
}

bool modele_enregistrable(const MoteurDocument& m) {
  if (m.impression_composite || services_documents().document_global_en_cours()) return false;
  // These eight types and the two tableau types below are the ones construire_modele_type can
  // build. A type added to one place has to be added to the other, or the save ends with an error
  // message.
  static const char* const toujours[] = {"list",          "general_ranking", "poule",
                                         "poule_ranking", "poule_sheets",    "match_sheets",
                                         "team_sheets",   "time_piste"};
  for (const char* t : toujours)
    if (m.typedoc == t) return true;
  // The presence of both bounds is tested, not their value.
  if (m.typedoc == "tableau" || m.typedoc == "tableau_ranking")
    return get_prop(m.modele, sym("de")) && get_prop(m.modele, sym("a"));
  return false;
}

// "My model #2" becomes "Mymodel2". The ranges are written out so that the result does not depend
// on the locale, and the bytes of accented letters, being above 127, are dropped.
std::string nom_modele_web(const std::string& saisi) {
  std::string r;
  for (unsigned char c : saisi)
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
        c == '_')
      r += static_cast<char>(c);
  return r;
}

std::string adresse_envoi_modele(const std::string& base) {
  static const std::string http = "http://";
  // The scheme is compared in lower case, so capitals are accepted, while the rest of the address
  // keeps its case.
  if (base.size() < http.size() || en_minuscules(base.substr(0, http.size())) != http) return base;
  const std::string reste = base.substr(http.size());
  // The authority ends at the first "/", "?" or "#"; a port named there belongs to plain HTTP.
  const std::string autorite = reste.substr(0, reste.find_first_of("/?#"));
  // An IPv6 host has colons of its own inside brackets, so a colon announces a port only when it
  // stands after the closing bracket. For "host:8080" there is no bracket and the colon at 4 is
  // enough: the address is returned unchanged.
  const size_t crochet = autorite.rfind(']');
  const size_t deux_points = autorite.rfind(':');
  if (deux_points != std::string::npos && (crochet == std::string::npos || deux_points > crochet))
    return base;
  return "https://" + reste;
}

std::vector<ChampHttp> champs_envoi_modele(const std::string& systeme, const std::string& nom,
                                           const std::string& titre, const std::string& contenu,
                                           const std::string& codage) {
  // "d'or" becomes "d''or". The encoding name is the one field passed on as given.
  auto doubler = [](const std::string& t) {
    std::string r;
    for (char c : t) {
      r += c;
      if (c == '\'') r += c;
    }
    return r;
  };
  return {{"System", doubler(systeme)},
          {"Name", doubler(nom)},
          {"Title", doubler(titre)},
          {"Content", doubler(contenu)},
          {"encoding", codage}};
}

// Returned by reference, so what a caller sets here stays in force for later uploads.
OptionsHttp& options_envoi_modele() {
  static OptionsHttp o;
  return o;
}

ReponseHttp poster_modele_web(const std::string& base, const std::vector<ChampHttp>& champs,
                              const std::string& jeton) {
  const std::string adresse =
      adresse_envoi_modele(base) + requetes_web::diffusion_enregistrer_modele;
  // A copy is needed: the session header is appended to it below, and on the shared options the
  // headers would pile up from one attempt to the next.
  OptionsHttp o = options_envoi_modele();
  const bool sur = en_minuscules(adresse.substr(0, 8)) == "https://";
  // The session travels only over TLS, and only as one header line.
  const bool jeton_propre = std::none_of(jeton.begin(), jeton.end(), [](char c) {
    // Codes below 32 include CR and LF, which would end the header line and begin another. The
    // cast keeps bytes above 127 from being taken as negative, and so as below 32, where char is
    // signed.
    return static_cast<unsigned char>(c) < 32 || c == 127;
  });
  // Withholding the session does not stop the upload: the form is posted without it.
  if (!jeton.empty()) {
    if (sur && jeton_propre)
      o.entetes.push_back("Authorization: Bearer " + jeton);
    else
      console_log(sur ? "model upload: the web session is not a plain text, not sent"
                      : "model upload: plain HTTP address, the web session is not sent");
  }
  return http_post(adresse, champs, o);
}

namespace {

// Whether the service's answer reports a refusal: empty, or beginning with "false" (any
// case), a leading byte-order mark ignored.
bool reponse_refus(const std::string& reponse) {
  std::string t = reponse;
  // The mark is removed before the emptiness test, so an answer made of the three mark bytes alone
  // is a refusal as well.
  if (t.rfind("\xEF\xBB\xBF", 0) == 0) t.erase(0, 3);
  return t.empty() || en_minuscules(t.substr(0, 5)) == "false";
}

// The upload of model-creator mode: asks the web name and title until the service takes the
// model or the user cancels. `nom_web` receives the name proposed or typed last.
void envoyer_modele_web(MoteurDocument& m, Alo* nouveau, const std::string& fichier_propose,
                        std::string& nom_web) {
  ServicesWeb& web = services_web();
  const std::string base = web.adresse_service_web();
  if (base.empty()) {
    console_log("model upload: no web service address set");
    return;
  }
  if (!question("Saving on " + base, true)) return;
  nom_web = AloToTexte(get_prop(m.modele, sym("nom")));
  // A model without a web name is proposed under its file name, less the extension: "final-2.txt"
  // gives "final-2".
  if (trim_espaces(nom_web).empty() && !trim_espaces(fichier_propose).empty()) {
    nom_web = fichier_propose;
    if (nom_web.size() >= 4 && en_minuscules(nom_web.substr(nom_web.size() - 4)) == ".txt")
      nom_web.erase(nom_web.size() - 4);
  }
  std::string titre = AloToTexte(get_prop(m.modele, sym("titre")));
  // Ends when the user cancels or the service accepts. After an error the dialog comes back with
  // the name and title last entered.
  for (;;) {
    bool ok = false;
    lire_champs_gen("string", "string", "Name of the model\rUse only letters, digits - _", ok,
                    nom_web, titre, "Title of the model", 700);
    if (!ok) return;
    const std::string nom = nom_modele_web(nom_web);
    // The length is that of the filtered name: "a b c d" passes with 4 characters, "a b c" does
    // not. nom_web is still the typed text here, so the user can correct it.
    if (nom.size() <= 3) {
      information("Needs at least 4 characters");
      continue;
    }
    nom_web = nom;
    // Put before the post, in both models: after a failed upload the next one proposes the same
    // name and title, and the file saved on this computer carries them too.
    put_prop(m.modele, StrToChaine(nom), sym("nom"));
    put_prop(m.modele, StrToChaine(titre), sym("titre"));
    put_prop(nouveau, StrToChaine(nom), sym("nom"));
    put_prop(nouveau, StrToChaine(titre), sym("titre"));
    const std::string jeton = web.connecte_diffusion() ? web.session_diffusion() : std::string();
    const ReponseHttp r =
        poster_modele_web(base,
                          champs_envoi_modele(web.id_systeme_diffusion(), nom, titre,
                                              AloToStrOpt("R", nouveau), nom_codage()),
                          jeton);
    // A transport failure has its own text; a completed exchange with a code outside 200 to 299 is
    // shown by its number.
    if (r.echec != EchecHttp::aucun || r.code < 200 || r.code >= 300) {
      attention("ERROR: " +
                (r.echec == EchecHttp::aucun ? "HTTP " + std::to_string(r.code) : r.erreur));
      continue;
    }
    // A successful HTTP code is not enough, as the service can state its refusal in the body.
    if (reponse_refus(r.corps)) {
      attention("ERROR " + r.corps.substr(0, 120));
      continue;
    }
    if (r.corps.find("insert") != std::string::npos)
      information("New model stored");
    else if (r.corps.find("update") != std::string::npos)
      information("Model updated");
    return;
  }
}

}  // namespace

bool enregistrer_modele_affichage(MoteurDocument& m) {
  const std::string dossier = racine_modeles() + "/" + m.typedoc;
  if (!creer_repertoire(dossier, true)) return false;
  Alo* nouveau = construire_modele_type(m);
  if (!nouveau) {
    attention(texte("erreur"));
    return false;
  }
  // Freed on every way out.
  struct Liberation {
    // A reference to the pointer, declared after the nil test above, so that each later return
    // frees the object.
    Alo*& v;
    ~Liberation() { liberer(v); }
  } liberation{nouveau};
  // In slide-show mode the question is skipped and the adjustment already in force is saved.
  if (!mode_diapo() && !m.choisir_ajustement(texte("ajuste_col_modele"))) return false;
  put_prop(nouveau, IntToEnt(m.ajustement), sym("ajustement"));
  std::string propose = get_prop_texte(m.modele, sym("modele"));
  if (mode_createur_modeles()) {
    std::string nom_web;
    // The outcome of the upload is not looked at: cancelled or done, the question about this
    // computer follows.
    envoyer_modele_web(m, nouveau, propose, nom_web);
    if (!question("Saving on this computer", true)) return false;
    if (trim_espaces(propose).empty()) {
      // Filtered again, because after a cancel nom_web may hold the text as typed. A name proposed
      // by the current model has priority over this one.
      propose = nom_modele_web(nom_web);
      if (!propose.empty()) propose += ".txt";
    }
  }
  DemandeNomFichier d;
  d.sorte = SorteNomFichier::enregistrer;
  d.titre = texte_maj("enreg_celui_appli");
  d.dossier_initial = dossier;
  d.nom_initial = propose;
  d.filtre = "*.txt|*.txt";
  d.extension_defaut = "txt";
  const std::optional<std::string> choisi = choisir_nom_fichier(d);
  if (!choisi || choisi->empty()) return false;
  // The extension is completed before the existence test, so that the overwrite question concerns
  // the very file that will be written.
  const std::string chemin = chemin_modele_txt(*choisi);
  if (fichier_existe(chemin) && !confirmer_ecrasement(chemin)) return false;
  const std::string nom = apres_derniere_barre(chemin);
  // Put before writing, so that the file contains its own name; the current model receives it
  // below, once the write has succeeded, and otherwise keeps its former name.
  put_prop(nouveau, StrToChaine(nom), sym("modele"));
  if (!ecrire_fichier_alo(true, chemin, nouveau, false)) {
    // Shown, not ignored: the user would otherwise take the model for saved.
    dire_ecriture_impossible(chemin);
    return false;
  }
  put_prop(m.modele, StrToChaine(nom), sym("modele"));
  return true;
}

bool memoriser_modele_affichage(MoteurDocument& m) {
  Alo* c = m.modele;
  if (!est_objet(c)) return false;
  bool change = false;
  auto poser = [&](Alo* v, const char* cle) {
    // Reset at each call, so the value returned at the end is that of the last call. The order
    // must therefore stay last in the list below.
    change = false;
    put_prop_si_change(c, v, sym(cle), change);
    // A value equal to the present one was not put in the model, so it has no owner and is freed
    // here.
    if (!change) liberer(v);
  };
  poser(sym(m.typedoc.c_str()), "type");
  poser(m.classe_base, "classeDeBase");
  poser(copie_formats(m, m.cle_champs_select), "champs_info_select");
  poser(copie_formats(m, m.cle_champs_taille), "champs_info_taille");
  poser(m.liste_format_courante(), "champs_info_format");
  poser(copie_formats(m, m.cle_selection_select), "selection_select");
  poser(copie_formats(m, m.cle_ordre_select), "ordre_select");
  return change;
}

}  // namespace valdore

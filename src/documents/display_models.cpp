#include "documents/display_models.h"

#include "base/interaction.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/competition_files.h"
#include "competition/current_competition.h"
#include "competition/folder_helpers.h"
#include "documents/document_engine.h"
#include "documents/model_files.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "lang/value_printer.h"
#include "platform/os.h"
#include "pools/formula.h"

#include <algorithm>
#include <vector>

namespace valdore {

namespace {

Symbole* k(const char* nom) { return StrToSym(nom); }

// The current model's value under the key put under the same key of the new model (an
// absent key stays absent); lists and objects are copied so that neither model changes the
// other's.
void copier(Alo* nouveau, Alo* courant, const char* cle) {
  Alo* v = get_prop(courant, k(cle));
  if (v) put_prop(nouveau, copytree(v), k(cle));
}

void copier_tous(Alo* nouveau, Alo* courant, std::initializer_list<const char*> cles) {
  for (const char* c : cles) copier(nouveau, courant, c);
}

// The value the document's class keeps under a formats key (a copy), or nil.
Alo* copie_formats(MoteurDocument& m, Symbole* cle) {
  if (!cle || !m.formats_classe) return nullptr;
  Alo* v = get_prop(m.formats_classe, cle);
  return v ? copytree(v) : nullptr;
}

// The pool range of a pools model as saved: one pool gives 0 and 0 (the pool chosen when
// shown), a range up to the round's last pool 1 and 1000 (every pool however many there
// are), any other range as it stands.
void normaliser_poules(Alo* nouveau, Alo* courant) {
  const int de = get_prop_entier(courant, k("de")), a = get_prop_entier(courant, k("a"));
  const int poules = nb_poules_tour(get_prop_entier(courant, k("tour")));
  int d = de, f = a;
  if (de == a) d = f = 0;
  else if (a == poules) {
    d = 1;
    f = 1000;
  }
  put_prop(nouveau, IntToEnt(d), k("de"));
  put_prop(nouveau, IntToEnt(f), k("a"));
}

std::string apres_derniere_barre(const std::string& chemin) {
  const size_t barre = chemin.find_last_of("/\\");
  return barre == std::string::npos ? chemin : chemin.substr(barre + 1);
}

}  // namespace

std::string chemin_modele_txt(const std::string& chemin) {
  const size_t point = chemin.rfind('.');
  if (point == std::string::npos || en_minuscules(chemin.substr(point)) != ".txt") return chemin + ".txt";
  return chemin;
}

Alo* construire_modele_affichage(MoteurDocument& m) {
  Alo* courant = m.modele;
  Alo* n = creer_objet();
  put_prop(n, k(m.typedoc.c_str()), k("type"));
  if (m.classe_base) put_prop(n, m.classe_base, k("classeDeBase"));
  if (Alo* v = copie_formats(m, m.cle_champs_select)) put_prop(n, v, k("champs_info_select"));
  if (Alo* v = copie_formats(m, m.cle_champs_taille)) put_prop(n, v, k("champs_info_taille"));
  put_prop(n, m.liste_format_courante(), k("champs_info_format"));
  if (Alo* v = copie_formats(m, m.cle_selection_select)) put_prop(n, v, k("selection_select"));
  if (Alo* v = copie_formats(m, m.cle_ordre_select)) put_prop(n, v, k("ordre_select"));
  copier_tous(n, courant, {"tempo", "cacher_noms_champs", "titre_modele"});
  if (get_prop(courant, k("titre_modele")))
    copier_tous(n, courant, {"titre1", "titre2", "titre3", "titre4", "style1", "style2", "style3", "style4"});
  copier_tous(n, courant,
              {"sous_titre_coche", "banniereHaute", "banniereBasse", "TqBanniere1", "TqBanniere2", "posiBanniere1",
               "posiBanniere2", "blancBanniere1", "blancBanniere2"});
  return n;
}

Alo* construire_modele_type(MoteurDocument& m) {
  const std::string& t = m.typedoc;
  Alo* c = m.modele;
  std::vector<const char*> cles;
  if (t == "list") cles = {"grille"};
  else if (t == "poule")
    cles = {"poulesConst", "arbitre", "NomSur10", "nbPoulesPage", "sous_titre", "avec_noms_champs", "lignes", "avec_clasmt"};
  else if (t == "poule_ranking") cles = {"grille", "typeClas", "message_clas"};
  else if (t == "poule_sheets") cles = {};
  else if (t == "match_sheets") cles = {"ordre", "critereSaut", "video"};
  else if (t == "team_sheets") cles = {"PoulTab", "de", "a", "NomSur10"};
  else if (t == "time_piste") cles = {"grille", "afficherHeure", "afficherPiste", "afficherPlace"};
  else if (t == "tableau")
    cles = {"de",      "a",          "avec_battus", "avec_gauche",   "nom_t1_gauche", "nom_t2_gauche", "arbitre",
            "NomSur10", "piste",     "avec_nom",    "sur2lignes",    "uneZone",       "NombreMatches", "NumeroPage",
            "jusquauRang", "lignes", "avec_clasmt", "sous_titre",    "avec_noms_champs"};
  else if (t == "tableau_ranking") cles = {"grille", "typeClas", "nomSuite", "message_clas"};
  else if (t == "general_ranking") cles = {"grille", "typeClas", "decalage", "message_clas"};
  else return nullptr;
  Alo* n = construire_modele_affichage(m);
  for (const char* cle : cles) copier(n, c, cle);
  if (t == "poule" || t == "poule_ranking") {
    if (t == "poule") normaliser_poules(n, c);
    put_prop(n, IntToEnt(100), k("tour"));
  }
  return n;
}

bool modele_enregistrable(const MoteurDocument& m) {
  if (m.impression_composite) return false;
  static const char* const toujours[] = {"list",        "general_ranking", "poule",      "poule_ranking",
                                         "poule_sheets", "match_sheets",    "team_sheets", "time_piste"};
  for (const char* t : toujours)
    if (m.typedoc == t) return true;
  if (m.typedoc == "tableau" || m.typedoc == "tableau_ranking")
    return get_prop(m.modele, k("de")) && get_prop(m.modele, k("a"));
  return false;
}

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
    Alo*& v;
    ~Liberation() { liberer(v); }
  } liberation{nouveau};
  if (!mode_diapo() && !m.choisir_ajustement(texte("ajuste_col_modele"))) return false;
  put_prop(nouveau, IntToEnt(m.ajustement), k("ajustement"));
  const std::string propose = get_prop_texte(m.modele, k("modele"));
  DemandeNomFichier d;
  d.sorte = SorteNomFichier::enregistrer;
  d.titre = texte_maj("enreg_celui_appli");
  d.dossier_initial = dossier;
  d.nom_initial = propose;
  d.filtre = "*.txt|*.txt";
  d.extension_defaut = "txt";
  const std::optional<std::string> choisi = choisir_nom_fichier(d);
  if (!choisi || choisi->empty()) return false;
  const std::string chemin = chemin_modele_txt(*choisi);
  if (fichier_existe(chemin) && !confirmer_ecrasement(chemin)) return false;
  const std::string nom = apres_derniere_barre(chemin);
  put_prop(nouveau, StrToChaine(nom), k("modele"));
  if (!ecrire_fichier_alo(true, chemin, nouveau, false)) {
    // Shown, not ignored: the user would otherwise take the model for saved.
    dire_ecriture_impossible(chemin);
    return false;
  }
  put_prop(m.modele, StrToChaine(nom), k("modele"));
  return true;
}

bool memoriser_modele_affichage(MoteurDocument& m) {
  Alo* c = m.modele;
  if (!est_objet(c)) return false;
  bool change = false;
  auto poser = [&](Alo* v, const char* cle) {
    change = false;
    put_prop_si_change(c, v, k(cle), change);
    if (!change) liberer(v);
  };
  poser(k(m.typedoc.c_str()), "type");
  poser(m.classe_base, "classeDeBase");
  poser(copie_formats(m, m.cle_champs_select), "champs_info_select");
  poser(copie_formats(m, m.cle_champs_taille), "champs_info_taille");
  poser(m.liste_format_courante(), "champs_info_format");
  poser(copie_formats(m, m.cle_selection_select), "selection_select");
  poser(copie_formats(m, m.cle_ordre_select), "ordre_select");
  return change;
}

}  // namespace valdore

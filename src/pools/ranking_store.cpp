#include "pools/ranking_store.h"

#include "base/console.h"
#include "base/file_helpers.h"
#include "base/file_set.h"
#include "base/interaction.h"
#include "base/run_log.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/competition_files.h"
#include "competition/current_competition.h"
#include "entities/entity_table.h"
#include "entities/table_files.h"
#include "lang/lists.h"
#include "lang/memory_file.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "lang/value_printer.h"
#include "platform/os.h"
#include "pools/pool_folders.h"
#include "pools/pool_formula_view.h"
#include "pools/ranking_rows.h"
#include "services/network_services.h"
#include "services/web_services.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <unordered_map>
#include <vector>

namespace valdore {

namespace {

// The store: a counted list of entries, newest first.
Alo* magasin = nullptr;
bool sauvegarde_en_cours = false;

bool contient_texte(const std::string& t, const char* sous) {
  return t.find(sous) != std::string::npos;
}

std::string majuscule(std::string t) {
  if (!t.empty() && t[0] >= 'a' && t[0] <= 'z') t[0] = static_cast<char>(t[0] - 'a' + 'A');
  return t;
}

// Entities standing twice in a ranking are reported on the console.
// One line for each row whose entity is ranked again further down. The rows left of each
// entity are counted first, so that a ranking of a few hundred rows is checked in one pass.
void signaler_doubles(const std::string& nom, Alo* lignes) {
  std::unordered_map<Alo*, int> restants;
  for (Alo* c = lignes; consp(c); c = cdr(c)) {
    Alo* e = nieme(car(c), COL_ENTITE);
    if (est_objet(e)) ++restants[e];
  }
  if (restants.size() == static_cast<size_t>(longueur(lignes))) return;
  for (Alo* c = lignes; consp(c); c = cdr(c)) {
    Alo* e = nieme(car(c), COL_ENTITE);
    if (est_objet(e) && --restants[e] > 0)
      erreur_console("ERROR ranking " + nom + ", entity ranked twice : " + AloToTexte(e));
  }
}

void marquer_dans_compe(Alo* lignes) {
  for (Alo* c = lignes; consp(c); c = cdr(c)) {
    Alo* e = nieme(car(c), COL_ENTITE);
    if (est_objet(e)) put_prop(e, sym_vrai(), sym("dans_compe"));
  }
}

Alo* nouvelle_entree(Symbole* nom, int tour, Alo* lignes, Alo* tampon, int compteur) {
  Objet* e = creer_objet();
  put_prop(e, nom, sym_nom());
  put_prop(e, IntToEnt(tour), sym("nutour"));
  put_prop(e, lignes, sym("classement"));
  put_prop(e, tampon, sym("date_OED"));
  const double t = maintenant_jours();
  put_prop(e, nouveau_decimal(t), sym("readTime"));
  put_prop(e, nouveau_decimal(t), sym("readTimeVrai"));
  put_prop(e, IntToEnt(compteur), sym("numSave"));
  put_prop(e, IntToEnt(compteur), sym("numSaveCopie"));
  return e;
}

// Puts the entry first in the store, replacing any entry of its name. The store follows
// the list library's rule: its first cell is held by the variable, uncounted.
void placer_entree(Alo* entree) {
  Symbole* nom = static_cast<Symbole*>(get_prop(entree, sym_nom()));
  if (Alo* ancienne = entree_classement(nom->nom)) magasin = del1q(magasin, ancienne);
  magasin = cons(entree, magasin);
}

// The stamp of an entry made from a file: the one read when it is a non-zero number (and
// always for a client relaying to the web), else a new one.
Alo* tampon_lu(const std::string& lu) {
  const bool nombre = !lu.empty() && lu.find_first_not_of("0123456789") == std::string::npos;
  if (est_client_envoi_web() || (nombre && lu.find_first_not_of('0') != std::string::npos)) {
    Alo* t = StrToChaine(lu);
    services_reseau().maj_compteur_OED(t, "classement");
    return t;
  }
  return services_reseau().new_date_OED();
}

// Reads the file into a new entry put in the store; false when it does not exist or does
// not read (the store is then unchanged).
bool charger_entree(const std::string& nom_fichier, int tour, bool creer) {
  const std::string chemin = joindre_chemin(dossier_competition_poules(), nom_fichier);
  if (presence_fichier(chemin) == PresenceFichier::absent) return false;
  std::string lu;
  bool lisible = false;
  std::string raison;
  Alo* lignes = lire_fichier_classement(chemin, creer, lu, lisible, &raison);
  if (!lisible) {
    liberer(lignes);
    // Refused by name; the file stays as it is until it reads.
    signaler_fichier_illisible(chemin, raison);
    noter_fichier_refuse(chemin, raison);
    return false;
  }
  oublier_fichier_refuse(chemin);
  placer_entree(nouvelle_entree(nom_classement(nom_fichier), tour, lignes, tampon_lu(lu), 0));
  return true;
}

Alo* champ_de_texte(const std::string& brut) {
  const std::string t = trim_espaces(brut);
  if (t.empty()) return nullptr;
  if (t.size() <= 9 && t.find_first_not_of("0123456789") == std::string::npos)
    return IntToEnt(static_cast<int32_t>(std::stol(t)));
  return StrToSym(t);
}

// Appends the cell's text as AloToTexte gives it: the numbers and symbols that make the rows
// straight into the text (a ranking of thousands of rows is written without a text per
// cell), any other value through AloToTexte.
void ajouter_cellule(std::string& t, const Alo* v) {
  static const std::string sans_options;
  switch (v ? v->genre() : Genre::alo) {
    case Genre::entier: {
      char chiffres[16];
      const auto fin =
          std::to_chars(chiffres, chiffres + sizeof chiffres, static_cast<const Entier*>(v)->valeur)
              .ptr;
      t.append(chiffres, fin);
      return;
    }
    case Genre::decimal:
      v->ajouter_texte(t, sans_options);
      return;
    case Genre::symbole: {
      // A name with blanks at either end is trimmed by AloToTexte: left to it.
      const std::string& nom = static_cast<const Symbole*>(v)->nom;
      if (!nom.empty() && nom.front() != ' ' && nom.back() != ' ') {
        t += nom;
        return;
      }
      break;
    }
    default:
      break;
  }
  t += AloToTexte(v);
}

// Appends the row's line (without its line end): each cell and a ";", the entity by its key.
void ajouter_ligne(std::string& t, Alo* ligne) {
  if (!consp(ligne)) return;
  int i = 0;
  for (const Liste* c = static_cast<const Liste*>(ligne); c; c = c->suivant, ++i) {
    Alo* v = c->element;
    ajouter_cellule(t, i == COL_ENTITE && est_objet(v) ? get_prop(v, sym_cle()) : v);
    t += ';';
  }
}

std::string texte_ligne(Alo* ligne) {
  std::string t;
  ajouter_ligne(t, ligne);
  return t;
}

// The header line of a ranking file: the date stamp and how many rows follow, so that a
// file cut at a line end (or just after its header) is told from a short ranking; readers of
// other copies skip the key.
std::string entete_classement(Alo* lignes, Alo* tampon) {
  return ";|date_oed=" + AloToTexte(tampon) + "|lignes=" + std::to_string(longueur(lignes)) + "|";
}

// The whole text of a ranking file, lines ended by CR LF, in one buffer.
std::string texte_fichier_classement(Alo* lignes, Alo* tampon) {
  std::string t = entete_classement(lignes, tampon);
  t += "\r\n";
  if (!consp(lignes)) return t;
  // Room for the rows at a guess from the first one (the rows of a ranking are alike), so
  // that the text of thousands of rows is not copied again and again as it grows.
  {
    const size_t debut = t.size();
    ajouter_ligne(t, static_cast<const Liste*>(lignes)->element);
    const size_t premiere = t.size() - debut + 2;
    t.resize(debut);
    t.reserve(debut + (premiere + premiere / 4) * static_cast<size_t>(longueur(lignes)));
  }
  for (const Liste* c = static_cast<const Liste*>(lignes); c; c = c->suivant) {
    ajouter_ligne(t, c->element);
    t += "\r\n";
  }
  return t;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The store

Symbole* nom_classement(const std::string& nom_fichier) {
  std::string n = nom_de_fichier(nom_fichier);
  if (n.size() > 4 && n[n.size() - 4] == '.') n.resize(n.size() - 4);
  return StrToSym(n);
}

void enregistrer_classement(const std::string& nom_fichier, int tour, Alo* lignes) {
  Symbole* nom = nom_classement(nom_fichier);
  signaler_doubles(nom->nom, lignes);
  Alo* tampon = est_client_envoi_web() ? StrToChaine("0") : services_reseau().new_date_OED();
  placer_entree(nouvelle_entree(nom, tour, lignes, tampon, 1));
}

Alo* entree_classement(const std::string& nom_fichier) {
  Symbole* nom = nom_classement(nom_fichier);
  for (Alo* c = magasin; consp(c); c = cdr(c))
    if (get_prop(car(c), sym_nom()) == nom) return car(c);
  return nullptr;
}

void oter_classement_cache(const std::string& nom_fichier) {
  if (Alo* e = entree_classement(nom_fichier)) magasin = del1q(magasin, e);
}

bool supprimer_fichier_classement(const std::string& nom_fichier) {
  bool reste = false;
  for (const std::string& dossier :
       {dossier_competition_poules(),
        copie_poules_active() ? dossier_copie_poules() : std::string()}) {
    if (dossier.empty()) continue;
    const std::string chemin = joindre_chemin(dossier, nom_fichier);
    if (fichier_existe(chemin) && !supprimer_avec_ensemble(chemin)) reste = true;
  }
  return !reste;
}

bool classement_valide(const std::string& nom_fichier) {
  Alo* e = entree_classement(nom_fichier);
  if (!e) return false;
  Alo* lignes = get_prop(e, sym("classement"));
  if (!listep(lignes)) return false;
  for (Alo* c = lignes; consp(c); c = cdr(c))
    if (!listep(car(c))) return false;
  return true;
}

std::string texte_cache_classements() {
  std::string t;
  for (Alo* c = magasin; consp(c); c = cdr(c))
    t += AloToTexte(get_prop(car(c), sym_nom())) + ":" +
         std::to_string(longueur(get_prop(car(c), sym("classement")))) + " ";
  return t;
}

Alo* classements_en_memoire() { return magasin; }

void vider_classements() { liberer(magasin); }

Alo* get_fic_clas(const std::string& nom_fichier) {
  Alo* e = entree_classement(nom_fichier);
  if (ouvertDuReseau() || !estAuxiliaireOuDiapo()) {
    Alo* lignes = e ? get_prop(e, sym("classement")) : nullptr;
    marquer_dans_compe(lignes);
    return lignes;
  }
  const double maintenant = maintenant_jours();
  const double secondes = 86400.0;
  const bool relire = !e ||
                      (maintenant - DecToReal(get_prop(e, sym("readTime")))) * secondes >= 10 ||
                      (maintenant - DecToReal(get_prop(e, sym("readTimeVrai")))) * secondes >= 60;
  if (relire) {
    const std::string chemin =
        joindre_chemin(dossier_competition_poules(), nom_classement(nom_fichier)->nom + ".txt");
    if (!fichier_existe(chemin)) return nullptr;
    const int tour = e ? get_prop_entier(e, sym("nutour")) : 100;
    if (!charger_entree(nom_classement(nom_fichier)->nom + ".txt", tour, true) && e)
      put_prop(e, nouveau_decimal(maintenant), sym("readTime"));
    e = entree_classement(nom_fichier);
  }
  Alo* lignes = e ? get_prop(e, sym("classement")) : nullptr;
  marquer_dans_compe(lignes);
  return lignes;
}

// ---------------------------------------------------------------------------------------
// Loading at opening

void noms_fichiers_classement() {
  Symbole* etat = etat_phase();
  if (etat == sym("debut")) return;
  const bool poules = etat == sym("poules");
  const bool constitution = etape_phase() == sym("constitution");
  const int nutour = tour_phase();
  const int nb_tours = nb_tours_poules_formule();
  int k;
  if (poules) {
    if (constitution && nutour <= 1) return;
    // The round comes from a file: never beyond the rounds of the formula (the pools'
    // loading refuses it by name).
    k = std::min(constitution ? nutour - 1 : nutour, nb_tours);
  } else {
    if (nb_tours == 0 && etat == sym("tableaux") && constitution) return;
    k = nb_tours;
  }
  for (int i = 1; i <= k; ++i) {
    charger_entree("claspou_init_" + std::to_string(i) + ".txt", i, true);
    if (!(poules && i == nutour))
      charger_entree("claspou_fin_" + std::to_string(i) + ".txt", i, true);
  }
  if (poules) {
    if (constitution) charger_entree("claspou_init_" + std::to_string(k + 1) + ".txt", k + 1, true);
    charger_entree("claspou_prov.txt", 100, false);
  } else {
    if (nb_tours > 0) charger_entree("clas_fin_poules.txt", 100, true);
    const std::vector<std::string> suites = noms_suites_formule();
    if (!suites.empty() && !(etat == sym("tableaux") && constitution)) {
      charger_entree("clastab_initial.txt", 100, true);
      for (const std::string& n : suites) charger_entree("clastab_init_" + n + ".txt", 100, false);
      charger_entree("clastab_prov.txt", 100, false);
    }
  }
  charger_entree("clas_gene.txt", 100, false);
}

// ---------------------------------------------------------------------------------------
// Saving

std::vector<std::string> lignes_fichier_classement(Alo* lignes, Alo* tampon) {
  std::vector<std::string> r{entete_classement(lignes, tampon)};
  for (Alo* c = lignes; consp(c); c = cdr(c)) r.push_back(texte_ligne(car(c)));
  return r;
}

bool ecrire_classement(Alo* entree, const std::string& dossier) {
  try {
    const std::string chemin =
        chemin_dans(dossier, AloToTexte(get_prop(entree, sym_nom())) + ".txt");
    if (!mettre_de_cote_si_refuse(chemin)) return false;
    const std::string texte = texte_fichier_classement(get_prop(entree, sym("classement")),
                                                       get_prop(entree, sym("date_OED")));
    FichierTexte f;
    ouvrir_ecriture_fichier(f, chemin);
    f.ecrire(texte);
    return fermer_fichier(f, chemin);
  } catch (...) {
    return false;
  }
}

bool sauver_classements() {
  if (estAuxiliaireOuDiapo()) return true;
  if (sauvegarde_en_cours) {
    console_log("Collision in ranking saving, will be done later");
    return false;
  }
  sauvegarde_en_cours = true;
  bool tout = true;
  try {
    for (Alo* c = magasin; consp(c); c = cdr(c)) {
      Alo* e = car(c);
      const std::string nom = AloToTexte(get_prop(e, sym_nom())) + ".txt";
      const int num = get_prop_entier(e, sym("numSave"));
      const int num_copie = get_prop_entier(e, sym("numSaveCopie"));
      if (num > 0) {
        const bool ok = ecrire_classement(e, dossier_competition_poules());
        fixer_compteurs_sauvegarde(e, ok, num, "", 0, nom, num_copie);
      }
      if (copie_poules_active() && get_prop_entier(e, sym("numSaveCopie")) > 0) {
        const int n = get_prop_entier(e, sym("numSave"));
        const bool ok = ecrire_classement(e, dossier_copie_poules());
        fixer_compteurs_sauvegarde(e, ok, n, "", 1, nom, get_prop_entier(e, sym("numSaveCopie")));
      }
      if (get_prop_entier(e, sym("numSave")) >= 1) tout = false;
    }
  } catch (...) {
    tout = false;
  }
  sauvegarde_en_cours = false;
  return tout;
}

bool sauvegarde_classements(const std::string& dossier) {
  Symbole* etat = etat_phase();
  if (etat == sym("debut")) return true;
  const bool constitution = etape_phase() == sym("constitution");
  if (etat == sym("poules") && constitution) return true;
  std::string manquants;
  bool ok = true;
  for (Alo* c = magasin; consp(c); c = cdr(c)) {
    Alo* e = car(c);
    const std::string nom = AloToTexte(get_prop(e, sym_nom()));
    if (contient_texte(nom, "clastab") && (etat == sym("poules") || constitution)) continue;
    if (contient_texte(nom, "prov")) continue;
    if (classement_valide(nom)) {
      if (!ecrire_classement(e, dossier)) {
        erreur_console("ERROR, backup, ranking not written :" + nom);
        manquants += " " + nom;
        ok = false;
      }
    } else if (!contient_texte(nom, "gene")) {
      // One bad ranking must not cost the backup of the others: skip it and go on.
      erreur_console("ERROR, backup, missing ranking :" + nom);
      manquants += " " + nom;
      ok = false;
    }
  }
  if (!ok) erreur_console("ERROR, backup of the rankings incomplete :" + manquants);
  return ok;
}

// ---------------------------------------------------------------------------------------
// Reading a ranking file

std::string verifier_lignes_classement(const std::vector<std::string>& lignes) {
  size_t premiere = 0;
  while (premiere < lignes.size() && trim_espaces(lignes[premiere]).empty()) ++premiere;
  if (premiere == lignes.size()) return raison_fichier("fic_raison_vide");
  for (size_t i = premiere; i < lignes.size(); ++i) {
    const std::string& brute = lignes[i];
    auto defaut = [&](const char* cle) { return raison_ligne(i + 1, raison_fichier(cle)); };
    for (unsigned char c : brute)
      if (c < 0x20 && c != '\t') return defaut("fic_raison_controle");
    const std::string ligne = trim_espaces(brute);
    if (ligne.empty()) continue;
    if (i == premiere && ligne[0] != ';') return defaut("fic_raison_sans_entete");
    if (ligne[0] == ';') continue;
    // Every row is written as values each followed by ";": a row cut short ends elsewhere.
    if (ligne.back() != ';' && ligne.back() != ',') return defaut("fic_raison_coupee");
    size_t debut = 0;
    int champ = 0;
    std::string cle;
    for (size_t j = 0; j <= ligne.size() && champ <= COL_ENTITE; ++j)
      if (j == ligne.size() || ligne[j] == ';' || ligne[j] == ',') {
        if (champ == COL_ENTITE) cle = trim_espaces(ligne.substr(debut, j - debut));
        ++champ;
        debut = j + 1;
      }
    if (champ <= COL_ENTITE) return defaut("fic_raison_champs");
    if (cle.empty() || cle.size() > 9 || cle.find_first_not_of("0123456789") != std::string::npos)
      return defaut("fic_raison_sans_cle");
  }
  return std::string();
}

std::string verifier_nombre_rangees(const std::vector<std::string>& lignes) {
  size_t premiere = 0, rangees = 0;
  while (premiere < lignes.size() && trim_espaces(lignes[premiere]).empty()) ++premiere;
  if (premiere == lignes.size()) return std::string();
  for (size_t i = premiere + 1; i < lignes.size(); ++i) {
    const std::string l = trim_espaces(lignes[i]);
    if (!l.empty() && l[0] != ';') ++rangees;
  }
  const std::string annonce = trim_espaces(valeur_de_cle(trim_espaces(lignes[premiere]), "lignes"));
  if (annonce.empty()) return std::string();
  const bool nombre =
      annonce.size() <= 9 && annonce.find_first_not_of("0123456789") == std::string::npos;
  if (nombre && std::stoll(annonce) == static_cast<long long>(rangees)) return std::string();
  return message_args("fic_raison_rangees",
                      {IntToEnt(static_cast<int32_t>(rangees)), StrToChaine(annonce)});
}

Alo* lire_fichier_classement(const std::string& chemin, bool creer, std::string& tampon,
                             bool& lisible, std::string* raison) {
  lisible = false;
  tampon.clear();
  if (raison) raison->clear();
  // Only a regular file is opened (a FIFO would wait for a writer, a folder cannot be read).
  if (presence_fichier(chemin) != PresenceFichier::fichier) {
    if (raison) *raison = raison_presence(chemin);
    return nullptr;
  }
  TMemoryFile f(chemin);
  if (!f.Charger(false)) {
    if (raison) *raison = raison_fichier("fic_raison_illisible");
    return nullptr;
  }
  // The whole file is checked before any row is made, so that a damaged file creates no
  // placeholder competitor.
  std::string defaut = verifier_lignes_classement(f.lignes);
  // Every line is written with its line end: a file that stops without one was cut short.
  if (defaut.empty()) {
    const std::optional<std::string> octets = lire_fichier(chemin);
    if (octets && !octets->empty() && octets->back() != '\n' && octets->back() != '\r')
      defaut = raison_ligne(f.lignes.size(), raison_fichier("fic_raison_coupee"));
  }
  if (defaut.empty()) defaut = verifier_nombre_rangees(f.lignes);
  if (!defaut.empty()) {
    if (raison) *raison = defaut;
    return nullptr;
  }
  Alo* classe = table_competiteurs();
  Alo* travail = nullptr;
  int objets = 0, crees = 0;
  bool manque = false;
  Alo* lignes = nullptr;
  Alo* fin = nullptr;
  for (const std::string& brute : f.lignes) {
    const std::string ligne = trim_espaces(brute);
    if (ligne.empty()) continue;
    if (ligne[0] == ';') {
      const std::string v = valeur_de_cle(ligne, "date_oed");
      if (!v.empty()) tampon = trim_espaces(v);
      continue;
    }
    // Fields end at ";" or ","; the separator after the last field closes it.
    std::vector<std::string> champs(1);
    for (char ch : ligne) {
      if (ch == ';' || ch == ',')
        champs.emplace_back();
      else
        champs.back() += ch;
    }
    if (champs.size() > 1 && trim_espaces(champs.back()).empty()) champs.pop_back();
    Alo* row = nullptr;
    Alo* dernier_champ = nullptr;
    for (size_t i = 0; i < champs.size(); ++i) {
      Alo* v = champ_de_texte(champs[i]);
      if (i == COL_ENTITE) {
        Alo* e = v ? objet_de_cle(classe, travail, v, objets, crees, creer) : nullptr;
        if (!e) manque = true;
        v = e;
      }
      Alo* cellule = cons(v, nullptr);
      if (!row)
        row = cellule;
      else
        rplacd(dernier_champ, cellule);
      dernier_champ = cellule;
    }
    Alo* cellule = cons(row, nullptr);
    if (!lignes)
      lignes = cellule;
    else
      rplacd(fin, cellule);
    fin = cellule;
  }
  liberer_cellules(travail);
  rapport_entites_perdues(crees, objets, classe);
  if (manque && !creer) {
    if (raison) *raison = raison_fichier("fic_raison_cle_inconnue");
    liberer(lignes);
    return nullptr;
  }
  marquer_dans_compe(lignes);
  lisible = true;
  return lignes;
}

// ---------------------------------------------------------------------------------------
// Save counters

void signaler_sauvegarde_faite(int ancien, const std::string& nom_fichier) {
  if (ancien > 1) console_log("Saving made : " + nom_fichier);
}

void signaler_echec_sauvegarde(int n, const std::string& nom_fichier, int copie,
                               const std::string& detail) {
  if (n % 10 == 2) {
    std::string t = "Differed saving" + (detail.empty() ? std::string(" ") : ", " + detail);
    if (copie) t += " - copy ";
    if (n > 2) t = "### " + t + "(" + std::to_string(n - 2) + " times) ";
    console_log(t + ": " + nom_fichier);
  }
  if (n >= 20 && n % 20 == 2) {
    afficher_texte_aide_rouge(
        texte_maj("echec_enregistrement") + " " + detail + " (" + std::to_string(n - 2) +
        " times) \r" + nom_fichier + "\r" + texte_maj("faut_quitter_valdore") + "\r" +
        texte_maj("valdore_sauve") + "\r" + texte_maj("relancer_valdore_svg"));
    if (n <= 40) services_web().poster_erreur("ERROR E2 saving failed : " + nom_fichier);
  }
}

void fixer_compteurs_sauvegarde(Alo* objet, bool ecrit, int ancien_num_save,
                                const std::string& detail, int copie,
                                const std::string& nom_fichier, int ancien_num_save_copie) {
  Symbole* cle_main = sym("numSave");
  Symbole* cle_copie = sym("numSaveCopie");
  if (copie) {
    put_prop(objet, IntToEnt(ancien_num_save), cle_main);
    put_prop(objet, IntToEnt(ecrit ? 0 : ancien_num_save_copie + 1), cle_copie);
    return;
  }
  put_prop(objet, IntToEnt(ancien_num_save_copie), cle_copie);
  if (ecrit) {
    put_prop(objet, IntToEnt(0), cle_main);
    signaler_sauvegarde_faite(ancien_num_save, nom_fichier);
  } else {
    put_prop(objet, IntToEnt(ancien_num_save + 1), cle_main);
    signaler_echec_sauvegarde(ancien_num_save + 1, nom_fichier, 0, detail);
  }
}

// ---------------------------------------------------------------------------------------
// Copying rankings onto entities

Alo* statut_de_lettre(Alo* lettre) {
  const std::string n = texte_atome(lettre);
  if (!est_symbole(lettre) || n.size() != 1) return nullptr;
  switch (n[0]) {
    case 'x':
      return sym("exempte");
    case 'q':
      return sym("qualifie");
    case 'a':
      return sym("abandon");
    case 'e':
      return sym("elimine");
    case 'z':
      return sym("exclusion");
    case 'f':
      return sym("forfait");
    default:
      return nullptr;
  }
}

void copier_rang_medaille(Alo* ligne) {
  Alo* e = nieme(ligne, COL_ENTITE);
  if (!est_objet(e)) return;
  put_prop(e, statut_de_lettre(nieme(ligne, COL_STATUT)), sym("groupe"));
  // The entity's own status stands for its effective status while the phases do not give
  // one of their own.
  put_prop(e, get_prop(e, sym("status")), sym("statut_clas"));
  Alo* rang = nieme(ligne, COL_RANG);
  put_prop(e, rang, sym("rang"));
  static const char* medailles[] = {"or", "argent", "bronze"};
  const int r = EntToInt(rang);
  if (est_entier(rang) && r >= 1 && r <= 3)
    put_prop(e, StrToChaine(majuscule(texte(medailles[r - 1]))), sym("medaille"));
}

namespace {

// The ratio of victories to bouts with three decimals ("0.667"). A pool's counts are small:
// their texts are made once and kept, as the rows of every ranking shown ask for them.
std::string texte_rapport(int v, int diviseur) {
  constexpr int GARDES = 64;
  auto faire = [](int a, int b) {
    char t[32];
    std::snprintf(t, sizeof t, "%.3f", static_cast<double>(a) / b);
    return std::string(t);
  };
  if (v < 0 || v >= GARDES || diviseur >= GARDES) return faire(v, diviseur);
  static std::vector<std::string> gardes(GARDES * GARDES);
  std::string& t = gardes[static_cast<size_t>(v * GARDES + diviseur)];
  if (t.empty()) t = faire(v, diviseur);
  return t;
}

}  // namespace

void copier_ligne_classement(Alo* ligne) {
  // Interned once: this runs for every row of every ranking shown or exported.
  static const struct {
    Symbole* groupe = sym("groupe");
    Symbole* rang = sym("rang");
    Symbole* vic_match = sym("vic_match");
    Symbole* indice = sym("indice");
    Symbole* td = sym("td");
    Symbole* rangPoule = sym("rangPoule");
    Symbole* matches = sym("matches");
    std::vector<Symbole*> effaces = {vic_match, indice, td, rangPoule, matches};
  } c;
  try {
    Alo* e = nieme(ligne, COL_ENTITE);
    if (!est_objet(e)) return;
    Alo* statut = nieme(ligne, COL_STATUT);
    put_prop(e, statut ? statut_de_lettre(statut) : nullptr, c.groupe);
    put_prop(e, nieme(ligne, COL_RANG), c.rang);
    // In one walk of the entity's properties.
    del_props(e, c.effaces);
    const std::string n = texte_atome(statut);
    const int m = colonne_entiere(ligne, COL_TIRES);
    const int d = colonne_entiere(ligne, COL_DUS);
    if (n == "x" || n == "a" || n == "z" || n == "f") {
      put_prop(e, statut_de_lettre(statut), c.vic_match);
      return;
    }
    if (m <= 0) {
      put_prop(e, nullptr, c.groupe);
      return;
    }
    const int v = colonne_entiere(ligne, COL_VICTOIRES);
    Alo* rang_poule = nieme(ligne, COL_RANG_POULE);
    int diviseur = 0;
    if (rang_poule || m == d || d == 0)
      diviseur = m;
    else if (d > 0)
      diviseur = d;
    if (diviseur > 0) put_prop(e, StrToChaine(texte_rapport(v, diviseur)), c.vic_match);
    const int td = colonne_entiere(ligne, COL_TD), tr = colonne_entiere(ligne, COL_TR);
    put_prop(e, IntToEnt(td - tr), c.indice);
    put_prop(e, IntToEnt(td), c.td);
    put_prop(e, rang_poule, c.rangPoule);
    if (d != 0)
      put_prop(e, StrToChaine(m == d ? "**" : std::to_string(m) + "/" + std::to_string(d)),
               c.matches);
  } catch (...) {
    console("erreur informe_tir_pou");
  }
}

void fixer_prop_entites(Alo* classe, Alo* cle, Alo* valeur) {
  Alo* l = liste_entites(classe);
  for (Alo* c = l; consp(c); c = cdr(c)) put_prop(car(c), valeur, cle);
  liberer_cellules(l);
}

void raz_rangs_entites() {
  // One pass over the competitors (this runs before every provisional ranking).
  static const std::vector<Symbole*> cles = [] {
    std::vector<Symbole*> v;
    for (const char* k : {"groupe", "rangInitial", "rang", "rangg", "rangp", "vic_match", "indice",
                          "td", "rangPoule", "groupeG", "matches", "raison", "medaille"})
      v.push_back(sym(k));
    return v;
  }();
  // The table's rows walked in place (no list of every competitor made for it).
  TFicheEntites* t = fiche_table(table_competiteurs());
  if (!t) return;
  for (int r = 1; r < t->nb_lignes(); ++r) del_props(t->entite(r), cles);
}

void raz_c5() {
  fixer_prop_entites(table_competiteurs(), sym("c5"), nullptr);
  fixer_prop_entites(table_competiteurs(), sym("barre"), nullptr);
}

}  // namespace valdore

/*
 * Fills one shared window with help sections or plain texts, and turns help lines into document
 * requests. A help request goes from aide_fenetre to afficher_aide_fichier, first with the main
 * file and then with the fallback; that function finds the section, replaces the keys and shows
 * the window. Texts that do not come from a help file go through remplir_memo, which also sets
 * colour and font. Everything shares the single memo of fiche_aide, so a new display replaces the
 * last one unless text is added.
 */
#include "ui/help_window.h"

#include "base/code_page.h"
#include "base/file_helpers.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "dictionary/data_dictionary.h"
#include "lang/lists.h"
#include "lang/objects.h"
#include "platform/os.h"
#include "services/document_services.h"
#include "ui/dialog_window.h"

#include <vector>

namespace valdore {

namespace {

constexpr const char* ENTETE_AIDES = "#aides_valdore=";
// This key and the end mark are compared with the output of forme_comparee, so they must stay in
// lower case with no double blanks. The header above is compared with the raw line, case included.
constexpr const char* CLE_DOCUMENT_GENE = "##aide_document_gene";
constexpr const char* FIN_SECTION = "##fin_aide";

// An empty string here means that no folder was set; dossier_aides then answers with the default
// folder.
std::string& dossier_aides_fixe() {
  static std::string d;
  return d;
}

// A line as lines of help files are compared: lower case, runs of blanks reduced, trimmed.
std::string forme_comparee(const std::string& ligne) {
  return trim_espaces(minuscules(reduire_espaces(ligne)));
}

// The lines of a help file; a missing one is no error (the help files are optional).
bool lire_aide(const std::string& chemin, std::vector<std::string>& lignes) {
  return !trouver_fichier(chemin).empty() && lire_lignes(chemin, lignes);
}

std::string option_texte(const char* nom) {
  Alo* v = get_prop(voc().options, StrToSym(nom));
  return v ? AloToTexte(v) : std::string();
}

bool commence(const std::string& t, const std::string& debut) {
  return t.compare(0, debut.size(), debut) == 0;
}

}  // namespace

// ---- the window ----

TFicheAide::TFicheAide()
    : Fiche("TFicheAide"),
      document1(MainMenu1.ajouter("document1", "Document")),
      Effacer1(MainMenu1.ajouter("Effacer1", "Effacer")),
      fermer1(MainMenu1.ajouter("fermer1", "Fermer")),
      Effaceretfermer1(MainMenu1.ajouter("Effaceretfermer1", "Effacer et fermer")) {
  // The item references are already bound at this point, which works because MainMenu1 is declared
  // before them in the class and so is built first.
  fixer_legende("Valdore");
  fixer_taille(768, 316);
  fixer_menu_principal(&MainMenu1);
  ajouter(MemoAide);
  MemoAide.fixer_alignement(Alignement::client);
  MemoAide.fixer_lecture_seule(true);
  MemoAide.fixer_couleur(couleurs::blanc);
  Police p = MemoAide.police();
  p.taille = 8;
  MemoAide.fixer_police(p);
  // Escape closes the window, wherever the keyboard is in it.
  fermer1.fixer_raccourci("Esc");
  document1.sur_clic = [this] { document1Click(); };
  Effacer1.sur_clic = [this] { Effacer1Click(); };
  fermer1.sur_clic = [this] { fermer1Click(); };
  Effaceretfermer1.sur_clic = [this] { Effaceretfermer1Click(); };
}

void TFicheAide::document1Click() {
  std::vector<Alo*> textes;
  for (const std::string& l : MemoAide.lignes()) textes.push_back(StrToChaine(l));
  Alo* lignes = TListToListe(textes);
  Alo* demande = nouvelle_demande_document(false, "", lignes, false);
  if (!demande) {
    // Without a request nothing has taken the list over, so it is freed here; with one, the list
    // goes along with the request.
    liberer(lignes);
    return;
  }
  services_documents().document_new(demande);
}

void TFicheAide::Effacer1Click() {
  MemoAide.vider();
  // The memo may still be red from afficher_texte_aide_rouge_fenetre.
  MemoAide.fixer_couleur(couleurs::blanc);
}

void TFicheAide::fermer1Click() { fermer(); }

void TFicheAide::Effaceretfermer1Click() {
  Effacer1Click();
  fermer1Click();
}

void TFicheAide::MemoAideKeyDown(int touche) {
  if (touche == 27) fermer1Click();
}

TFicheAide& fiche_aide() {
  static TFicheAide f;
  return f;
}

void traduire_menu_aide() {
  TFicheAide& f = fiche_aide();
  f.document1.fixer_legende(texte_maj("document"));
  f.Effacer1.fixer_legende(texte_maj("effacer"));
  f.fermer1.fixer_legende(texte_maj("fermer"));
  f.Effaceretfermer1.fixer_legende(texte_maj("effacerFermer"));
}

// ---- help files ----

std::string dossier_aides() {
  const std::string& d = dossier_aides_fixe();
  return d.empty() ? dossier_textes_ressources() : d;
}

void fixer_dossier_aides(const std::string& dossier) { dossier_aides_fixe() = dossier; }

std::string fichier_aides() {
  const std::string nom =
      commence(option_texte("textes_valdore"), "textes_fra") ? "aides_fra.txt" : "aides_eng.txt";
  return joindre_chemin(dossier_aides(), nom);
}

std::string remplacer_cles_aide(const std::string& ligne) {
  static const std::string fins = " #.;,:?!";
  std::string r;
  size_t i = 0;
  while (i < ligne.size()) {
    if (ligne[i] != '#') {
      r += ligne[i++];
      continue;
    }
    // The word runs to the next character of fins or the end of the line. In "see #fermer." the
    // word is "fermer", and the full stop stays for the next pass because i moves to it, not past
    // it.
    size_t j = i + 1;
    while (j < ligne.size() && fins.find(ligne[j]) == std::string::npos) ++j;
    const std::string mot = ligne.substr(i + 1, j - i - 1);
    // A '#' with no word after it is kept. In "##word" the first one stays and the second starts
    // the key.
    if (mot.empty()) {
      r += '#';
      ++i;
      continue;
    }
    r += "\"" + texte(mot) + "\"";
    i = j;
  }
  return r;
}

bool afficher_aide_fichier(const std::string& fichier, const std::string& cle) {
  TFicheAide& f = fiche_aide();
  // Emptied before the file is read, so a failed search leaves an empty memo, not the old text.
  f.MemoAide.vider();
  std::vector<std::string> lignes;
  try {
    if (!lire_aide(fichier, lignes) || lignes.empty()) return false;
    if (!commence(lignes.front(), ENTETE_AIDES)) {
      information("ERREUR - ERROR");
      return false;
    }
    const std::string cherchee = forme_comparee(cle);
    bool trouvee = false;
    for (size_t i = 1; i < lignes.size(); ++i) {
      const std::string forme = forme_comparee(lignes[i]);
      if (!trouvee) {
        // The key line itself is not shown; copying starts with the line after it and runs to the
        // end mark or, if there is none, to the end of the file. An empty section still counts as
        // found.
        trouvee = forme == cherchee;
        continue;
      }
      if (forme == FIN_SECTION) break;
      if (commence(lignes[i], "$$$")) continue;
      f.MemoAide.ajouter(remplacer_cles_aide(lignes[i]));
    }
    if (trouvee) f.montrer();
    return trouvee;
  } catch (...) {
    // A failure while reading or showing counts as not found, so aide_fenetre can go on to the
    // fallback file.
    return false;
  }
}

void aide_fenetre(const std::string& cle) {
  TFicheAide& f = fiche_aide();
  f.document1.fixer_actif(forme_comparee(cle) != CLE_DOCUMENT_GENE);
  if (afficher_aide_fichier(fichier_aides(), cle)) return;
  const std::string arriere = option_texte("aide_valdore_arriere");
  if (!arriere.empty()) {
    // A plain file name is in the texts folder; a path is taken as it stands.
    const std::string chemin =
        nom_sans_chemin(arriere) ? joindre_chemin(dossier_aides(), arriere) : arriere;
    if (afficher_aide_fichier(chemin, cle)) return;
  }
  information(texte("pas_aide") + " : " + cle);
}

// ---- texts in the window ----

void remplir_memo(Memo& memo, const std::string& texte_lignes, bool vider, bool grand, bool rouge) {
  if (vider) memo.vider();
  // Colour and font are set for the whole memo even when text is only added: adding normal text to
  // a red memo turns all of it white and 8 points.
  Police p = memo.police();
  if (rouge) {
    memo.fixer_couleur(couleurs::rouge);
    p.gras = true;
    p.taille = grand ? 12 : 8;
  } else {
    memo.fixer_couleur(couleurs::blanc);
    p.gras = false;
    p.taille = 8;
  }
  memo.fixer_police(p);
  std::string reste = texte_lignes;
  while (!reste.empty()) memo.ajouter(extraire_ligne(reste));
}

void afficher_texte_aide_fenetre(const std::string& t) {
  remplir_memo(fiche_aide().MemoAide, t, true, false, false);
  fiche_aide().montrer();
}

void afficher_texte_aide_rouge_fenetre(const std::string& t) {
  remplir_memo(fiche_aide().MemoAide, t, true, true, true);
  fiche_aide().montrer();
}

void ajouter_texte_aide_fenetre(const std::string& t) {
  remplir_memo(fiche_aide().MemoAide, t, false, false, false);
}

// ---- documents ----

void Documentation1Click() {
  std::vector<std::string> lignes;
  if (!lire_aide(fichier_aides(), lignes) || lignes.empty()) return;
  const std::string& entete = lignes.front();
  if (!commence(entete, ENTETE_AIDES)) {
    information("ERREUR - ERROR");
    return;
  }
  std::vector<std::string> items;
  std::string titre = entete.substr(entete.find('=') + 1);
  const size_t pv = titre.find(';');
  // The title is what follows the first ';' after the '=', so "a/b;Guide" gives "Guide"; without a
  // ';' the whole remainder serves.
  items.push_back(pv == std::string::npos ? titre : titre.substr(pv + 1));
  bool dans_section = false;
  for (size_t i = 1; i < lignes.size(); ++i) {
    const std::string forme = forme_comparee(lignes[i]);
    // Tested before "##", since the end mark starts the same way and would otherwise open a
    // section.
    if (forme == FIN_SECTION) {
      dans_section = false;
    } else if (commence(forme, "##")) {
      dans_section = true;
      items.emplace_back();
      items.emplace_back();
    } else if (dans_section && !commence(lignes[i], "$$$")) {
      const std::string t = trim_espaces(remplacer_cles_aide(lignes[i]));
      // A blank line is kept only after a line with text, so runs shrink to one, and blanks just
      // after a section's two spacing lines are dropped.
      if (!t.empty() || items.empty() || !items.back().empty()) items.push_back(t);
    }
  }
  std::vector<Alo*> textes;
  for (const std::string& t : items) textes.push_back(StrToChaine(t));
  Alo* liste = TListToListe(textes);
  Alo* demande = nouvelle_demande_document(false, "", liste, true);
  if (!demande) {
    // No document layer yet to make the document: the user is told so.
    liberer(liste);
    information(texte("partie_pas_encore_disponible"));
    return;
  }
  services_documents().document_new(demande);
}

}  // namespace valdore

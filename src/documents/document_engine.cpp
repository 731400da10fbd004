/*
 * Lays out one document at a time, a list, ranking, bracket, pool or text, and shows it on screen,
 * prints it or writes it to a file. Opening a model resolves its rows, columns, selection, order
 * and page format, then a layout builds the row list and counts pages by running the page
 * renderers on a measuring canvas with drawing switched off. Measuring and drawing share the same
 * code, so a page ends at the same row both ways. Each renderer starts at debut_page and leaves
 * suite_liste at the first row not placed, which is where the following page begins. Choices made
 * during the run are kept as properties of a symbol named after the document's class, ahead of the
 * model's own values. On paper an index of page starts lets a page be drawn without going through
 * those before it; on a display station font and columns are fitted to the screen instead.
 */
#include "documents/document_engine.h"

#include "base/interaction.h"
#include "base/run_log.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/competition_files.h"
#include "competition/current_competition.h"
#include "competition/options.h"
#include "documents/banner_names.h"
#include "documents/header_lines.h"
#include "documents/renderer_helpers.h"
#include "documents/screen_placement.h"
#include "entities/document_versions.h"
#include "entities/entity_table.h"
#include "entities/field_values.h"
#include "entities/orders.h"
#include "entities/row_operations.h"
#include "entities/team_checks.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "platform/clock.h"
#include "platform/os.h"
#include "pools/formula.h"
#include "services/web_services.h"
#include "tables/general_ranking.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace valdore {

namespace {

bool contient(const std::string& t, const char* s) { return t.find(s) != std::string::npos; }
std::string deux(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// A list held by the engine: one count, released with its cells.
void tenir(Alo*& variable, Alo* liste) {
  // The new list is counted before the old one is let go, so handing in the list already held does
  // not free it on the way.
  incr_compte(liste);
  dereferencer_protege(variable);
  variable = liste;
}

}  // namespace

// The text of the field description's label (a message key), its lines separated by "¤".
std::vector<std::string> lignes_libelle(Alo* description, Alo* champ) {
  // A description without a label falls back on the field itself as the message key.
  Alo* cle = get_prop(description, sym("texte"));
  if (!cle) cle = champ;
  std::string t = sans_points_interrogation(message_alo(false, cle));
  std::replace(t.begin(), t.end(), '_', ' ');
  std::vector<std::string> lignes;
  size_t debut = 0;
  for (;;) {
    // The separator is matched as the single byte A4, so the text must be in a one-byte character
    // set. "Club¤1" gives two lines, and an empty label gives one empty line, so the result has at
    // least one element.
    const size_t p = t.find('\xA4', debut);
    lignes.push_back(t.substr(debut, p == std::string::npos ? std::string::npos : p - debut));
    if (p == std::string::npos) break;
    debut = p + 1;
  }
  return lignes;
}

// The present members of a team in the order of the team check (a new list; the caller
// frees its cells).
Alo* membres_equipe(Alo* equipe) {
  ComptesEquipe comptes;
  return controle_equipe(equipe, true, false, comptes, 0);
}

bool description_marge(Alo* description) {
  return AloToTexte(get_prop(description, sym("texte"))) == "marge";
}

// Lower case matters here: callers compare the result with "date", "entier" and "decimal" to
// choose the alignment of a cell.
std::string genre_champ(Alo* description) {
  Alo* t = type_du_champ(description);
  if (!t) t = get_prop(description, sym("type"));
  return en_minuscules(AloToTexte(t));
}

// ---------------------------------------------------------------------------------------
// The model's keys

FormatPage lire_format_page(Alo* l, bool diapo, const std::string& typedoc, double mh, double mb) {
  // The format is a list read by position: 0 landscape, 1 line spacing in percent, 2 font family,
  // 3 size, 4 colour, 5 style, 6 background, 7 and 8 margins, 9 subtitle size. Where 0 is a real
  // value (colour, style, background, margins) the default applies only to an absent element;
  // where 0 makes no sense (spacing, size) 0 itself means the default.
  FormatPage f;
  f.paysage = nieme_entier(l, 0) != 0;
  f.interligne_pourcent = nieme_entier(l, 1) == 0 ? 100 : nieme_entier(l, 1);
  std::string nom = nieme(l, 2) ? AloToTexte(nieme(l, 2)) : std::string();
  if (nom.empty())
    nom = diapo ? "Arial" : typedoc == "referee_activity2" ? "Courier New" : "Times New Roman";
  f.police.famille = nom;
  f.police.taille = nieme_entier(l, 3) == 0 ? (diapo ? 22 : 10) : nieme_entier(l, 3);
  f.police.couleur = nieme(l, 4) ? nieme_entier(l, 4) : diapo ? couleurs::blanc : couleurs::noir;
  // Bit 1 is italic and bit 2 is bold, so 3 is both. A slide without a style gets 2, bold.
  const int style = nieme(l, 5) ? nieme_entier(l, 5) : diapo ? 2 : 0;
  f.police.italique = (style & 1) != 0;
  f.police.gras = (style & 2) != 0;
  f.couleur_fond = nieme(l, 6) ? nieme_entier(l, 6) : diapo ? couleurs::marine : couleurs::blanc;
  // Margins are stored in tenths of a centimetre: 15 reads as 1.5 cm. A slide ignores the stored
  // value and takes 0.2 cm.
  f.marge_haute = diapo ? 0.2 : nieme(l, 7) ? nieme_entier(l, 7) / 10.0 : mh;
  f.marge_basse = diapo ? 0.2 : nieme(l, 8) ? nieme_entier(l, 8) / 10.0 : mb;
  // A subtitle size that is absent, zero or negative follows the size of the font just read.
  f.taille_sous_titre =
      nieme_entier(l, 9) > 0 ? nieme_entier(l, 9) : static_cast<int>(f.police.taille);
  return f;
}

// Writes the positions that lire_format_page reads, in the same order; a change to one of the two
// needs the same change in the other. The caller owns the new list.
Alo* liste_format_page(const FormatPage& f, bool diapo) {
  Alo* l = nullptr;
  l = add(l, IntToEnt(f.paysage ? 1 : 0));
  l = add(l, IntToEnt(f.interligne_pourcent));
  l = add(l, StrToChaine(f.police.famille));
  l = add(l, IntToEnt(static_cast<int>(f.police.taille)));
  l = add(l, IntToEnt(f.police.couleur));
  l = add(l, IntToEnt((f.police.italique ? 1 : 0) + (f.police.gras ? 2 : 0)));
  l = add(l, IntToEnt(f.couleur_fond));
  // Half a unit is added before the cut to an integer, so a margin held as 0.1999 is still stored
  // as 2 tenths.
  l = add(l, IntToEnt(static_cast<int>(f.marge_haute * 10 + 0.5)));
  l = add(l, IntToEnt(static_cast<int>(f.marge_basse * 10 + 0.5)));
  l = add(l, IntToEnt(f.taille_sous_titre));
  if (!diapo) {
    l = add(l, IntToEnt(static_cast<int>(f.marge_haute * 10 + 0.5)));
    l = add(l, IntToEnt(static_cast<int>(f.marge_basse * 10 + 0.5)));
  }
  return l;
}

// Zero or no value means 6; anything else is brought into 3 to 60, so 2 becomes 3 and 90 becomes
// 60.
int tempo_modele(Alo* modele) {
  int t = get_prop_entier(modele, sym("tempo"));
  if (t == 0) t = 6;
  return std::clamp(t, 3, 60);
}

// Number of bracket rows that fit in the height, rounded down to a power of two so that the pages
// cut the bracket evenly. A box takes two text heights: with 24 cm, text of 0.5 cm and spacing 1,
// 24 boxes fit and the result is 16.
int rangees_tableau(double place_cm, double hauteur_texte_cm, double interligne) {
  const double boite = 2 * hauteur_texte_cm * interligne;
  const int n = boite > 0 ? static_cast<int>(place_cm / boite) : 0;
  if (n <= 0) {
    // No bracket box fits: two rows a page rather than a division by zero later.
    console_log("documents: no bracket box fits on the page, two rows per page");
    return 2;
  }
  // Doubles while the next power still fits; n is at least 1 here, so the result lies between 1
  // and n.
  int r = 1;
  while (r * 2 <= n) r *= 2;
  return r;
}

// Takes the excess out of the given columns in proportion to what each has above the floor. Widths
// 100 and 60 with floor 20 and excess 30: 120 can be given up, the share is 25 percent, and the
// widths become 80 and 50. The return value tells whether a width really changed, which is what
// ends the callers' loops.
bool reduire_colonnes(std::vector<int>& largeurs, const std::vector<size_t>& ensemble, int excedent,
                      int plancher) {
  long somme = 0;
  for (size_t i : ensemble)
    if (i < largeurs.size() && largeurs[i] > plancher) somme += largeurs[i] - plancher;
  // Nothing to give up, or no excess: returning here also keeps the division below away from zero.
  if (somme <= 0 || excedent <= 0) return false;
  // The share removed, rounded up so that a small excess still narrows something.
  const long d = excedent < somme ? (excedent * 100 + somme - 1) / somme : 100;
  bool change = false;
  for (size_t i : ensemble) {
    // Columns at or under the floor stay as they are, and an index past the end is passed over.
    if (i >= largeurs.size() || largeurs[i] <= plancher) continue;
    const int avant = largeurs[i];
    // Only the part above the floor is scaled, so a share of 100 percent lands exactly on the
    // floor and not below it.
    largeurs[i] = plancher + static_cast<int>((100 - d) * (avant - plancher) / 100);
    change = change || largeurs[i] != avant;
  }
  return change;
}

// Joins the source lines into paragraphs and cuts them again at the measured width. An empty
// source line closes the paragraph and stays as an empty item, which affiche_texte takes as the
// end of a paragraph. A word starting with "-" opens a new line, so dashed items stay apart. The
// result is a new list.
Alo* decouper_texte(Alo* lignes, int largeur, MesureurLargeurs& m, const Police& p) {
  Alo* r = nullptr;
  std::string ligne;
  auto emettre = [&] {
    while (!ligne.empty() && ligne.back() == ' ') ligne.pop_back();
    // Trailing blanks are stripped first, so a line made of blanks alone adds no item.
    if (!ligne.empty()) r = add(r, StrToChaine(ligne));
    ligne.clear();
  };
  for (Alo* c = lignes; consp(c); c = cdr(c)) {
    const std::string t = trim_espaces(AloToTexte(car(c)));
    if (t.empty()) {
      emettre();
      r = add(r, StrToChaine(""));
      continue;
    }
    size_t i = 0;
    while (i < t.size()) {
      size_t fin = t.find(' ', i);
      if (fin == std::string::npos) fin = t.size();
      size_t apres = fin;
      while (apres < t.size() && t[apres] == ' ') ++apres;
      // The word is measured without the blanks after it but appended with them; a blank at the
      // end of a line therefore does not push the word to the next one.
      const std::string mot = t.substr(i, fin - i);
      const std::string morceau = t.substr(i, apres - i);
      // The first word of a line is taken without measuring. A word wider than the page stands on
      // a line of its own, uncut, and the loop still moves on.
      if (ligne.empty()) {
        ligne = morceau;
      } else if (mot[0] != '-' && m.largeur(p, ligne + mot) <= largeur) {
        ligne += morceau;
      } else {
        emettre();
        ligne = morceau;
      }
      i = apres;
    }
    // The end of a source line counts as a blank, or its last word would stick to the first word
    // of the next line.
    if (!ligne.empty() && ligne.back() != ' ') ligne += ' ';
  }
  emettre();
  return r;
}

// Count followed by its share of the calls: 12 out of 30 gives "12  (40%)". The share is left out
// when it rounds to 0 or when there are no calls, which also avoids dividing by zero.
std::string texte_compte_pourcent(Alo* compteurs, const char* cle, int appels) {
  const int n = get_prop_entier(compteurs, sym(cle));
  std::string t = std::to_string(n);
  const int p = appels > 0 ? arrondi_pair(n * 100.0 / appels) : 0;
  if (p > 0) t += "  (" + std::to_string(p) + "%)";
  return t;
}

// Drops the leading mark of the key, keeps at most ten characters and capitalises the first:
// "@t16" gives "T16", while "@t8" becomes "T8" and then "QF". A key of one character gives an
// empty title.
std::string titre_colonne_tableau(const std::string& cle) {
  std::string t = cle.size() > 1 ? cle.substr(1, 10) : std::string();
  if (!t.empty()) t[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])));
  if (t == "T2") return "Finals";
  if (t == "T4") return "SF";
  if (t == "T8") return "QF";
  return t;
}

bool est_colonne_activite(Alo* champ) { return AloToTexte(champ).rfind('@', 0) == 0; }

namespace {
std::string& dossier_drapeaux_() {
  static std::string d;
  return d;
}
}  // namespace

// While the folder is empty, dessiner_drapeau returns before looking for a picture, so no flags
// appear.
void fixer_dossier_drapeaux(const std::string& dossier) { dossier_drapeaux_() = dossier; }
const std::string& dossier_drapeaux() { return dossier_drapeaux_(); }

// Narrows a page's columns in a fixed order: names down to their cap, then the margins if allowed,
// then the names again down to their floor. The result is what still sticks out, in pixels; zero
// or less means the page fits.
int ajuster_largeurs_page(std::vector<int>& largeurs, const std::vector<size_t>& marges,
                          const std::vector<size_t>& noms, int largeur_page, int plancher_marge,
                          int plancher_nom, int plafond, bool reduire_marges) {
  for (size_t i : noms)
    if (i < largeurs.size() && largeurs[i] > plafond) largeurs[i] = plafond;
  // Summed again at each call, since every pass of the loops changes the widths.
  auto exces = [&] {
    long total = 0;
    for (int w : largeurs) total += w;
    return static_cast<int>(total - largeur_page);
  };
  if (reduire_marges)
    while (exces() > 0 && reduire_colonnes(largeurs, marges, exces(), plancher_marge)) {
    }
  // Stops when the page fits or when reduire_colonnes changed nothing, so columns that are all at
  // the floor do not loop for ever.
  while (exces() > 0 && reduire_colonnes(largeurs, noms, exces(), plancher_nom)) {
  }
  return exces();
}

// ---------------------------------------------------------------------------------------
// Opening

MoteurDocument::MoteurDocument()
    : canevas_mesure_(std::make_unique<CanevasEnregistreur>(800, 1100)) {
  // The measuring canvas is separate from the page on screen, so counting pages does not disturb
  // what is shown. Its size is not the screen's: fitting code must ask largeur_image and
  // hauteur_image instead.
  init();
}

// Releases what the engine holds. The ranking's measured rows are let go here because
// liberer_donnees does not touch them.
MoteurDocument::~MoteurDocument() {
  appliquer_marques_impression(false);
  dereferencer_protege(entites_mesurees_clas);
  liberer_donnees();
  dereferencer_protege(modele);
}

// Puts the engine back to its starting values, without a document. Page sizes are in centimetres;
// pix_cm is the scale in force and starts as the screen's.
void MoteurDocument::init() {
  tempo = 6;
  interligne = 1.0;
  pix_cm_ecran = PIXELS_PAR_POUCE / 2.54;
  pix_cm_imprimante = 300 / 2.54;
  pix_cm = pix_cm_ecran;
  sur_imprimante = false;
  metriques_imprimante = false;
  // No page shown yet. With -1, page 1 is not "the next page", so affiche_page takes the route
  // that starts from a known page start and not from suite_liste.
  page_affichee = -1;
  page_a_imp = 1;
  cadre_diapo = 0;
  if (mode_diapo()) {
    marge_haute = marge_basse = 0.2;
  } else {
    // An A4 sheet less one centimetre each way (29.7 by 21), the same allowance imprimer_pages
    // takes off the real paper.
    hauteur_page = 28.7;
    largeur_page = 20.0;
    marge_haute = marge_basse = 1.0;
  }
  page_montree_ = std::make_unique<CanevasEnregistreur>(largeur_image(), hauteur_image());
}

void MoteurDocument::liberer_donnees() {
  // Each list is let go and forgotten: one that another holder keeps alive stays in its
  // variable after a dereference, and would be let go once more (perhaps after its cells
  // were freed and made again into the next document's rows) when the next document opens.
  for (Alo** v : {&les_entites_a_imp, &entrees_, &entites_mesurees}) {
    dereferencer_protege(*v);
    *v = nullptr;
  }
  // These two point into the cells just released and would dangle. The page index holds such
  // pointers too, so it is emptied with them.
  debut_page = suite_liste = nullptr;
  debuts_pages_.clear();
  comptage_valide_ = false;
  largeurs_necessaires_.clear();
  infos_colonnes_.clear();
}

// Reads a choice made during this run for the document's class. A document without the key gets
// nil, so callers need not test the key first.
Alo* MoteurDocument::valeur_formats(Symbole* cle) {
  return cle ? get_prop(formats_classe, cle) : nullptr;
}

// Opens the model m; p carries the arguments of this call, and for most settings a value in p wins
// over the model's. The order matters: the class gives the symbol of the run's choices, the keys
// are derived next, then selection, order and columns are settled, and the layout comes last
// because it reads them all. A nil model leaves the current document as it is.
void MoteurDocument::document(Alo* m, Alo* p) {
  if (!m) return;
  // Forgets the format last written, so garder_police_ajustee writes the new model's format even
  // if it ends at the same font as the document before.
  police_ecrite_.reset();
  // Counted before the old one is released: opening the same model again would otherwise free it.
  incr_compte(m);
  dereferencer_protege(modele);
  modele = m;
  typedoc = get_prop_texte(m, sym("type"));
  message_clas = get_prop_majuscule(m, sym("message_clas"));
  tempo = tempo_modele(m);
  modele_diaporama = get_prop(m, sym("diaporama")) != nullptr;
  classe_base = get_prop(p, sym("classedebase"));
  if (!classe_base) classe_base = get_prop(m, sym("classedebase"));
  formats_classe = sym("formats_" + AloToTexte(classe_base));
  // Drops the rows, page index and measured widths of the document before, ahead of reading the
  // new rows below.
  liberer_donnees();
  // The column adjustment: the model's own only when it came from a file or the web.
  seconde_langue_active = false;
  if (get_prop(m, sym("modele")) || get_prop(m, sym("nom")))
    ajustement = get_prop_entier(m, sym("ajustement"));
  else
    ajustement = dernier_ajustement;
  // Text has no columns to fit, and team sheets on paper keep their widths, so both work without
  // adjustment whatever the model or the last choice says.
  if (typedoc == "text" || typedoc.empty() || (!mode_diapo() && typedoc == "team_sheets"))
    ajustement = 0;
  ajustement = std::clamp(ajustement, 0, 2);
  // The argument's text, or the model's when the argument gives none. An empty text in the
  // argument counts as none and cannot blank the model's.
  auto texte_de = [&](const char* cle_p, const char* cle_m) {
    const std::string t = get_prop_texte(p, sym(cle_p));
    return t.empty() ? get_prop_texte(m, sym(cle_m)) : t;
  };
  sous_titre_appel = texte_de("le_sous_titre", "le_sous_titre");
  // On a multi-competition base the model names the competition the document is about.
  competition_multi =
      mode_multi() ? en_majuscules(AloToTexte(get_prop(m, classe_competition()))) : std::string();
  // The rows: the argument's, else the model's (the model keeps none).
  Alo* lignes = get_prop(p, sym("les_entites_a_imp"));
  // Rows passed as an argument still belong to the caller, so the engine adds a count of its own.
  if (lignes) {
    incr_compte(lignes);
  } else {
    lignes = get_prop(m, sym("les_entites_a_imp"));
    // Rows kept in the model are moved out of it without being freed. The engine takes over the
    // count they had, or adds the first one if they had none, so that liberer_donnees later finds
    // one to let go.
    if (lignes) {
      del_prop_sans_liberer(m, sym("les_entites_a_imp"));
      if (compte(lignes) == 0) incr_compte(lignes);
    }
  }
  entrees_ = lignes;
  // Zero or a negative number in the argument means no version given, and the model's number is
  // used.
  numero_version = get_prop_entier(p, sym("NoVersion")) > 0 ? get_prop_entier(p, sym("NoVersion"))
                                                            : get_prop_entier(m, sym("NoVersion"));
  Alo* dv = get_prop(p, sym("DateVersion"));
  if (!dv || DecToReal(dv) <= 0) dv = get_prop(m, sym("DateVersion"));
  date_version = dv ? DecToReal(dv) : 0;
  legende = texte_de("legende", "legende");
  fe_fie = texte_de("fe_fie", "fe_fie");
  // Both an absent value and an empty text give a null symbol. The derived keys below are then
  // null as well, and the code that uses them tests for that.
  auto symbole_de = [&](const char* cle) -> Symbole* {
    Alo* v = get_prop(p, sym(cle));
    if (!v || AloToTexte(v).empty()) v = get_prop(m, sym(cle));
    if (!v || AloToTexte(v).empty()) return nullptr;
    return sym(AloToTexte(v));
  };
  // Match sheets have no order, which also leaves ordre_select empty for them.
  cle_ordre = typedoc == "match_sheets" ? nullptr : symbole_de("ordre");
  // Each key has companions formed by a suffix: "_select" for the choice, "_taille" for the widths
  // and "_format" for the page format. A field key "x" thus stores its widths under "x_taille".
  cle_ordre_select = cle_ordre ? sym(cle_ordre->nom + "_select") : nullptr;
  cle_champs = symbole_de("champs");
  cle_champs_select = cle_champs ? sym(cle_champs->nom + "_select") : nullptr;
  cle_champs_taille = cle_champs ? sym(cle_champs->nom + "_taille") : nullptr;
  cle_champs_format = cle_champs ? sym(cle_champs->nom + "_format") : nullptr;
  cle_selection = symbole_de("selection");
  cle_selection_select = cle_selection ? sym(cle_selection->nom + "_select") : nullptr;
  // Selection and order: this run's choice for the class, the model's, else the class's first.
  auto choisir = [&](Symbole* cle, Symbole* cle_select, const char* cle_modele) {
    // A choice already made in this run is left alone, so reopening a document does not undo it.
    if (!cle || valeur_formats(cle_select)) return;
    Alo* v = get_prop(m, sym(cle_modele));
    // The class lists its possible choices under the key; the first is the default.
    if (!v) v = car(get_prop(classe_base, cle));
    if (v) put_prop(formats_classe, v, cle_select);
  };
  choisir(cle_ordre, cle_ordre_select, "ordre_select");
  choisir(cle_selection, cle_selection_select, "selection_select");
  // Must come before the layout, since preparer_colonnes reads the columns and widths stored here.
  if (cle_champs) lire_choix_colonnes();
  page_a_imp = 1;
  // The page format: this run's for the class, else the model's.
  Alo* format = valeur_formats(cle_champs_format);
  if (!format) format = get_prop(m, sym("champs_info_format"));
  // The margins in force go in as defaults, so a format without margins keeps them.
  const FormatPage f = lire_format_page(format, mode_diapo(), typedoc, marge_haute, marge_basse);
  paysage = f.paysage;
  interligne = f.interligne_pourcent / 100.0;
  police = f.police;
  couleur_fond = f.couleur_fond;
  marge_haute = f.marge_haute;
  marge_basse = f.marge_basse;
  taille_sous_titre = f.taille_sous_titre;
  // The sheet is turned for landscape. With printer metrics in force the size came from the
  // printing surface and is not overwritten.
  if (!mode_diapo() && !metriques_imprimante) {
    hauteur_page = paysage ? 20.0 : 28.7;
    largeur_page = paysage ? 28.7 : 20.0;
  }
  // Requests for the layout that follows: the first is consumed by montrer_page, the second by
  // paginer once the pages are counted.
  ajuster_colonnes_demande = true;
  ajustement_a_faire = mode_diapo();
  reinitialise();
  // Tested after the layout, which is what fills the row list. The 2 set here is under the minimum
  // of 3 that tempo_modele applies to the model's own value.
  if (mode_diapo() && longueur(les_entites_a_imp) == 1) tempo = 2;
  // In a composite print job documents go straight to the job, so no window is asked for. The
  // callback is optional.
  if (!impression_composite && sur_montrer) sur_montrer(!modele_diaporama);
}

// Settles the columns and their widths. Columns come from this run, else the model, else the
// class's stored choice, else the class's full list. They end up under the class's run symbol,
// where preparer_colonnes and the column grid find them.
void MoteurDocument::lire_choix_colonnes() {
  Alo* choix = valeur_formats(cle_champs_select);
  bool de_la_classe = false;
  if (!choix) choix = get_prop(modele, sym("champs_info_select"));
  if (!choix) {
    de_la_classe = true;
    choix = get_prop(classe_base, cle_champs_select);
    if (!choix) choix = get_prop(classe_base, cle_champs);
    // International competitions leave out the club column by default. The removal is made on a
    // copy, as the list may be the class's full column list, and the copy becomes the class's
    // choice for later documents.
    if (AloToTexte(get_prop(competition_courante(), sym("domaine_compe"))) == "international" &&
        memq(sym("club1"), choix)) {
      Alo* copie = del1q(copylist(choix), sym("club1"));
      put_prop(classe_base, copie, cle_champs_select);
      choix = copie;
    }
  }
  // Copied before it is stored or cut: the list may be the model's, the class's or the very one
  // the property already holds.
  Alo* copie = copylist(choix);
  if (get_prop(modele, sym("oter_groupe"))) copie = del1q(copie, sym("groupe"));
  put_prop(formats_classe, copie, cle_champs_select);
  Alo* tailles = valeur_formats(cle_champs_taille);
  if (!tailles && !de_la_classe) tailles = get_prop(modele, sym("champs_info_taille"));
  // Widths are matched to columns by position, so they are kept only when there are as many of
  // them as columns. Widths are also rebuilt, from each field's own document width, when the
  // columns came from the class.
  if (!tailles || de_la_classe || longueur(tailles) != longueur(copie)) {
    Alo* t = nullptr;
    for (Alo* c = copie; consp(c); c = cdr(c))
      t = add(t,
              IntToEnt(get_prop_entier(description_champ(classe_base, car(c)), sym("taille_doc"))));
    put_prop(formats_classe, t, cle_champs_taille);
  } else if (tailles != valeur_formats(cle_champs_taille)) {
    put_prop(formats_classe, copylist(tailles), cle_champs_taille);
  }
}

// ---------------------------------------------------------------------------------------
// Layout

double MoteurDocument::hauteurTexte() { return pixscreentocm(mesures.hauteur(police)); }

// Left margin in centimetres. It exists only when the first column is a margin field; elsewhere in
// the list such a column has no effect on it.
double MoteurDocument::margeG() const {
  if (!colonnes.empty() && est_champ_marge(colonnes[0].champ->nom))
    return pixscreentocm(colonnes[0].largeur);
  return 0;
}

// Percentage between the stored widths and those of the screen's column grid: titre_colonne
// multiplies by it and colonnes_changees divides, so the two stay in step.
int MoteurDocument::zoom() const {
  if (typedoc == "poule" && get_prop(modele, sym("avec_clasmt"))) return 70;
  if (typedoc == "tableau") return 100;
  return 90;
}

// A subtitle may hold two languages separated by "|": from "Liste|List" the first language takes
// "Liste" and the second "List". Without a bar the same text serves both.
std::string MoteurDocument::sous_titre_langue() const {
  std::string t = sous_titre_appel;
  const size_t p = t.find('|');
  if (p != std::string::npos) t = seconde_langue_active ? t.substr(p + 1, 255) : t.substr(0, p);
  return majuscule_initiale(t);
}

std::string MoteurDocument::texte_ordre_choisi() {
  return texte_de_l_ordre(valeur_formats(cle_ordre_select));
}

// The league order is worded as a state order when the competition says its leagues are states;
// other orders use their own message.
std::string texte_de_l_ordre(Alo* o) {
  if (!o) return std::string();
  if (o == sym("ordre_ligue")) {
    if (AloToTexte(get_prop(competition_courante(), sym("texte_ligue"))) == "etat")
      return texte("ordre_etat");
    return texte("ordre_ligue");
  }
  return message_alo(false, o);
}

// Builds the rows to print from the rows received, with the subtitle that describes them: filter,
// count, sort, then number. It works on a copy because the filters free the cells they replace,
// while entrees_ must survive for the next layout.
void MoteurDocument::lignes_liste() {
  Alo* lignes = copylist(entrees_);
  if (typedoc == "poule") {
    // The pools of the round from de to a (every pool without them).
    int tour = get_prop_entier(modele, sym("tour"));
    if (tour <= 0) tour = tour_ou_dernier();
    const int n = nb_poules_tour(tour);
    if (n > 0) {
      // Bounds are optional and are held to the pools that exist: from 0 to 9 in a round of 6
      // pools gives pools 1 to 6.
      const int de = get_prop(modele, sym("de")) ? get_prop_entier(modele, sym("de")) : 1;
      const int a = get_prop(modele, sym("a")) ? get_prop_entier(modele, sym("a")) : n;
      liberer(lignes);
      for (int i = std::max(1, de); i <= std::min(a, n); ++i) lignes = add(lignes, IntToEnt(i));
    }
  }
  // Subtitle.
  sous_titre_doc =
      sous_titre_appel.empty() ? get_prop_texte(modele, sym("sous_titre")) : sous_titre_langue();
  if (sous_titre_doc.empty()) sous_titre_doc = majuscule_initiale(libelle_classe(classe_base, "+"));
  Alo* w = valeur_formats(cle_selection_select);
  std::string selection;
  // The wording agrees with what was selected. For the two "concerne_tir" selections the rows are
  // clubs or the like, but the adjective describes the fencers.
  if (w) {
    Alo* classe_accord =
        (w == sym("concerne_tir") || w == sym("concerne_tir_pres")) ? sym("tireur") : classe_base;
    selection = texte_accorde(AloToTexte(w), marque_accord(classe_accord, 2));
  }
  const std::string ordre = mode_diapo() ? std::string() : texte_ordre_choisi();
  // The competition's name was put in capitals when the document opened, so "tous" is compared in
  // capitals too. That word means no particular competition and is not printed.
  if (!competition_multi.empty() && competition_multi != en_majuscules("tous") &&
      competition_multi != en_majuscules(texte("tous")))
    selection = selection.empty() ? competition_multi : competition_multi + ", " + selection;
  if (!(typedoc == "general_ranking" && get_prop_majuscule(modele, sym("typeClas")) == "M")) {
    // With both parts present a comma separates them, as in "Title (present, alphabetical)". In
    // the second branch one of the two is empty, so joining them needs no comma.
    if (!selection.empty() && !ordre.empty())
      sous_titre_doc += " (" + selection + ", " + ordre + ")";
    else if (!selection.empty() || !ordre.empty())
      sous_titre_doc += " (" + selection + ordre + ")";
  }
  // Selection.
  if (classe_base != sym("matchencours")) {
    const bool entites = get_prop(classe_base, sym("de_base")) || classe_base == sym("equipe");
    if (entites) {
      // Keeps the rows whose presence is the one selected. Building with cons reverses them, and
      // nreverse puts them back in order.
      if (w == sym("present") || w == sym("absent")) {
        Alo* gardees = nullptr;
        for (Alo* c = lignes; consp(c); c = cdr(c))
          if (get_prop(car(c), sym("presence")) == w) gardees = cons(car(c), gardees);
        liberer(lignes);
        lignes = nreverse(gardees);
      }
      // Sets the code that pied_de_page adds to the footer, replacing the one read from the model.
      // Selections other than "present", and classes not named here, clear it.
      if (w) {
        const bool tir = classe_base == sym("tireur") || classe_base == sym("equipe");
        fe_fie = w == sym("present") && tir                             ? "FE_FIE_0001"
                 : w == sym("present") && classe_base == sym("arbitre") ? "FE_FIE_0002"
                                                                        : std::string();
      }
    } else if (w == sym("tous")) {
      // With every row wanted, counts left on the rows by an earlier selection are removed so they
      // do not show.
      for (Alo* c = lignes; consp(c); c = cdr(c)) put_prop(car(c), nullptr, sym("effectif"));
    } else if (w) {
      // The competitors (or referees) whose affiliation of this class points to each row.
      const std::string s = AloToTexte(w);
      // The name of the selection carries two facts: the prefix tells referees from competitors,
      // and the ending "_pres" restricts the count to those present.
      const bool arbitres = s.rfind("concerne_arbi", 0) == 0;
      const bool presents = s.size() > 5 && s.substr(s.size() - 5) == "_pres";
      Alo* qui = liste_entites(arbitres ? static_cast<Alo*>(sym("arbitre")) : table_competiteurs());
      // The link field is the class name followed by 1: for "club" it is "club1".
      Symbole* champ = sym(AloToTexte(classe_base) + "1");
      Alo* gardees = nullptr;
      for (Alo* c = lignes; consp(c); c = cdr(c)) {
        int n = 0;
        // Links are compared by identity, so a row counts only the people pointing to that very
        // object. The count is stored on each row, and rows with none are left out of the
        // document.
        for (Alo* q = qui; consp(q); q = cdr(q))
          if (get_prop(car(q), champ) == car(c) &&
              (!presents || get_prop(car(q), sym("presence")) == sym("present")))
            ++n;
        put_prop(car(c), IntToEnt(n), sym("effectif"));
        if (n > 0) gardees = cons(car(c), gardees);
      }
      liberer(qui);
      liberer(lignes);
      lignes = nreverse(gardees);
    }
    // Sort.
    Alo* o = valeur_formats(cle_ordre_select);
    // Rankings arrive already in order and must not be sorted again.
    if (!contient(typedoc, "_ranking") && o) {
      Alo* criteres = get_prop(classe_base, o);
      // Under this federation setting the class may have its own criteria for the structure order;
      // without them the ordinary ones stay.
      if (est_ffe() && o == sym("ordre_structure") &&
          get_prop(classe_base, sym("ordre_structure_ffe")))
        criteres = get_prop(classe_base, sym("ordre_structure_ffe"));
      if (criteres) lignes = trier(comparer_selon_ordre, criteres, lignes);
      // When the first criterion is the series, those present are ranked as they come and equal
      // series share a rank: series 5, 5, 8 give ranks 1, 1, 3. People not present lose their rank
      // and are not counted.
      if ((w == sym("tous") || w == sym("present")) && car(criteres) == sym("serie")) {
        int rang = 0, n = 0;
        Alo* serie_prec = nullptr;
        bool premier = true;
        for (Alo* c = lignes; consp(c); c = cdr(c)) {
          Alo* e = car(c);
          if (get_prop(e, sym("presence")) != sym("present")) {
            put_prop(e, nullptr, sym("rang"));
            continue;
          }
          ++n;
          Alo* serie = get_prop(e, sym("serie"));
          // The separate flag is needed because an empty series on the first row would otherwise
          // equal the empty starting value and leave the rank at 0.
          if (premier || !egal_souple_alo(serie, serie_prec)) rang = n;
          premier = false;
          serie_prec = serie;
          put_prop(e, IntToEnt(rang), sym("rang"));
        }
      }
    }
  }
  // The count goes into the subtitle.
  const bool avec_effectif =
      typedoc == "list" || typedoc == "poule_ranking" || typedoc == "tableau_ranking" ||
      typedoc == "time_piste" ||
      (typedoc == "general_ranking" && get_prop_majuscule(modele, sym("typeClas")) != "M");
  if (avec_effectif) {
    // The count goes inside the closing bracket if there is one: "Fencers (present)" with 12 rows
    // becomes "Fencers (present - 12 fencers)". Without a bracket it is added at the end.
    const int n = nombre_nommes(lignes);
    const std::string piece = " - " + std::to_string(n) + " " +
                              texte_accorde(AloToTexte(classe_base), marque_accord(classe_base, n));
    if (!sous_titre_doc.empty() && sous_titre_doc.back() == ')')
      sous_titre_doc.insert(sous_titre_doc.size() - 1, piece);
    else
      sous_titre_doc = trim_espaces(sous_titre_doc + piece);
  }
  // Takes the one count the engine needs and lets go of the previous layout's rows.
  tenir(les_entites_a_imp, lignes);
}

// Turns the stored choice into the column list, giving a width to each column that has none.
void MoteurDocument::preparer_colonnes() {
  colonnes.clear();
  Alo* champs = valeur_formats(cle_champs_select);
  Alo* tailles = valeur_formats(cle_champs_taille);
  Alo* nouvelles = nullptr;
  int i = 0;
  for (Alo* c = champs; consp(c); c = cdr(c), ++i) {
    Symbole* champ = sym(AloToTexte(car(c)));
    int w = nieme_entier(tailles, i);
    // Missing widths get a default: 1.5 cm for the margin, the page less 3 cm for text, otherwise
    // the field's own size, doubled on a slide. A field without a size gets 50 pixels.
    if (w <= 0) {
      if (champ == sym("marge_gche"))
        w = arrondi_pair(1.5 * pix_cm_ecran);
      else if (champ == sym("texte"))
        w = arrondi_pair((largeur_page - 3) * pix_cm_ecran);
      else
        w = get_prop_entier(description_champ(classe_base, champ), sym("taille")) *
            (mode_diapo() ? 2 : 1);
      if (w <= 0) w = 50;
    }
    nouvelles = add(nouvelles, IntToEnt(w));
    colonnes.push_back({champ, w});
  }
  // The widths found are written back so that the next layout starts from them. Without a key to
  // store them under, the list would have no owner and is freed.
  if (cle_champs_taille)
    put_prop(formats_classe, nouvelles, cle_champs_taille);
  else
    liberer(nouvelles);
  // One entry a column: the measuring code relies on these arrays matching the columns by index.
  largeurs_mesurees.assign(colonnes.size(), 0);
  largeurs_max.assign(colonnes.size(), 0);
}

// Lays the current document out again: rows, columns, then page count and display. True goes to
// page 1; false tries to stay where the reader was. The rows must be ready before paginer, which
// counts and measures them.
void MoteurDocument::reinitialiser(bool premiere_page) {
  // A bilingual document in its second language: every text of the layout in that language.
  std::optional<TexteDocumentsActif> langue;
  if (seconde_langue_active && seconde_langue_documents()) langue.emplace();
  pix_cm = pix_cm_ecran;
  if (typedoc == "text") {
    sous_titre_doc = sous_titre_langue();
    // Help text is cut to the width between the margins; other text keeps its lines as they came.
    if (get_prop(modele, sym("aide")))
      tenir(les_entites_a_imp,
            decouper_texte(entrees_, cmtopix(largeur_page - 2 * margeG()), mesures, police));
    else
      tenir(les_entites_a_imp, copylist(entrees_));
  } else if (typedoc == "tableau") {
    // Bracket pages: the rows are the page numbers of the zones.
    Canevas& c = *canevas_mesure_;
    // Header and footer are measured without drawing, to learn the height left for the bracket.
    double y = 0;
    entete_page(c, false, true, y, -1);
    y += hauteur_pied(c);
    const double place = hauteur_page + hauteurTexte() - marge_haute - marge_basse - y;
    const int n_matches = get_prop_entier(modele, sym("NombreMatches"));
    const int taille = get_prop_entier(modele, sym("taille"));
    const bool fixe = get_prop(modele, sym("ZoneFixe")) == sym_vrai();
    const int deux_n = n_matches > 0 ? 2 * n_matches : 0;
    // Two slots a match when the zone is fixed or the slide is fitted to the screen, where the
    // font adapts to the rows. Otherwise the height decides how many rows a page takes.
    int r = fixe || (mode_diapo() && ajustement > 0 && deux_n > 0)
                ? deux_n
                : rangees_tableau(place, hauteurTexte(), interligne);
    // A size of 0 means unknown and must not act as a limit, so r stands in for it.
    int d = std::min({r, taille > 0 ? taille : r, deux_n > 0 ? deux_n : r});
    int taille_paginee = taille;
    Alo* gauche = get_prop(modele, sym("tableauxGauche1"));
    const bool battus =
        get_prop(modele, sym("tab_battus")) && get_prop(modele, sym("tab_battus")) != sym_faux();
    const int tg = get_prop_entier(car(gauche), sym("taille"));
    if (!fixe && get_prop(modele, sym("nomsTableauxGauche1")) && !battus && tg > 0 && d > 0) {
      // Tables on the left as well: a zone holds slots of both sides, the larger table
      // giving the number of zones and the smaller side at most a quarter as many slots.
      const int t = taille > 0 ? taille : d;
      int g = std::min({r, tg, deux_n > 0 ? deux_n : r});
      r = std::max(d, g);
      // Both sides must run out after the same number of pages. With 32 rows a page, 16 slots on
      // the right and 64 on the left, the ratio 4 gives the right side 32 / 4 = 8 slots; 64 slots
      // then make two pages, each with 8 of the 16.
      if (tg >= t) {
        d = std::max(1, r / std::min(tg / t, 4));
        taille_paginee = tg;
      } else {
        g = std::max(1, r / std::min(t / tg, 4));
        r = std::max(d, g);
      }
      put_prop(modele, IntToEnt(g), sym("taille_page_gauche"));
    } else {
      r = d;
    }
    // The slots of each side and of the page are stored in the model, as they belong to the page
    // numbers built below.
    put_prop(modele, IntToEnt(d), sym("taille_page_droite"));
    put_prop(modele, IntToEnt(r), sym("taille_page"));
    Alo* pages = nullptr;
    if (fixe)
      pages = liste1(IntToEnt(get_prop_entier(modele, sym("NumeroPage"))));
    else {
      // Tables fenced by levels: only the slots of the levels are paginated.
      const int t =
          avec_tableaux_par_niveau() ? taille_max_par_niveau(taille_paginee) : taille_paginee;
      // Rounded up, so a last page that is partly filled still counts: 40 slots at 16 a page give
      // 3 pages. With r at 0 the list stays empty and nothing is divided.
      for (int i = 1; r > 0 && i <= (t + r - 1) / r; ++i) pages = add(pages, IntToEnt(i));
    }
    tenir(les_entites_a_imp, pages);
    sous_titre_doc = sous_titre_langue();
  } else {
    lignes_liste();
  }
  // The rows kept for measuring column contents. The three types left out have lines, pool numbers
  // or page numbers as rows, which have no fields to measure.
  if (typedoc != "text" && typedoc != "poule" && typedoc != "tableau")
    tenir(entites_mesurees, copylist(les_entites_a_imp));
  // Both caches describe the old rows and columns, and would give wrong widths for the new ones.
  largeurs_necessaires_.clear();
  infos_colonnes_.clear();
  preparer_colonnes();
  paginer(premiere_page, premiere_page);
}

// Each page shown is recorded on a new canvas of the screen's size. The scale is set again because
// printing may have changed it.
void MoteurDocument::preparer_ecran() {
  pix_cm = pix_cm_ecran;
  page_montree_ = std::make_unique<CanevasEnregistreur>(largeur_image(), hauteur_image());
}

namespace {
// The largest font a display screen's fit gives a page (points).
constexpr int TAILLE_POLICE_MAX_DIAPO = 32;
}  // namespace

// Counts the pages, fits the font on a display station, picks the page to show and shows it, or
// prints the document when a composite job is running.
void MoteurDocument::paginer(bool premiere_page, bool) {
  mise_en_page_recente = true;
  // The mark was read when the document opened; it is taken off the model here so that the model
  // does not carry it into a later use.
  if (get_prop(modele, sym("diaporama"))) del_prop(modele, sym("diaporama"), true);
  // When a list of these classes is laid out again, the page holding the row that was at the top
  // is shown, even if its number has changed.
  const bool garder = !premiere_page && typedoc == "list" &&
                      (classe_base == sym("tireur") || classe_base == sym("equipe") ||
                       classe_base == sym("arbitre") || classe_base == sym("club") ||
                       classe_base == sym("ligue") || classe_base == sym("nation"));
  // Saved now, because counting overwrites both the page number and the rank of the page's first
  // row.
  const int ancienne_page = page_a_imp;
  const int ancien_rang = rang_debut_page;
  const int total = longueur(les_entites_a_imp);
  // A display screen whose font follows the screen starts from its largest font.
  if ((police_ajustable(1) && ajustement_a_faire) || police_ajustable(2))
    police.taille = TAILLE_POLICE_MAX_DIAPO;
  int page_du_rang = compter(garder, total, ancien_rang);
  // The whole document fitted (global adjustment): one size from the widest page, then
  // smaller while a page is still too wide.
  for (int passe = 1; police_ajustable(2) && passe < 10; ++passe) {
    const int s = static_cast<int>(police.taille);
    int n = s;
    if (passe == 1) {
      // Scales the size by the room available. A width of 2560 at 32 points on a screen of 1280
      // gives 1280 * 32 / 2560 = 16. Height takes part only if it overflows, and the result is
      // kept between 8 and 32 points. The lower bound of 10 on the divisor avoids dividing by
      // zero.
      const int c = std::max(largeur_image(), 400) * s / std::max(10, largeur_totale);
      const int h = depassement_hauteur > 0
                        ? std::max(hauteur_image(), 250) * s / std::max(10, hauteur_totale)
                        : c;
      n = std::min(TAILLE_POLICE_MAX_DIAPO, std::max(8, std::min(c, h)));
    } else if (depassement_largeur >= 1 && s > 8) {
      // Even sizes above 24 go down by two, the others by one, for a page still too wide.
      n = s > 24 && s % 2 == 0 ? s - 2 : s - 1;
    }
    // No change means the page fits or the smallest size is reached, and a new count would give
    // the same result.
    if (n == s) break;
    police.taille = n;
    page_du_rang = compter(garder, total, ancien_rang);
  }
  ajustement_a_faire = false;
  debut_page = les_entites_a_imp;
  if (garder && page_du_rang > 0)
    page_a_imp = page_du_rang;
  else if (premiere_page)
    page_a_imp = 1;
  else
    page_a_imp = std::max(1, std::min(ancienne_page, nbpages));
  // Counting left these at the end of the document. They go back to the first row, and with
  // page_affichee at -1 the page is looked up afresh.
  suite_liste = debut_page;
  rang_debut_page = 0;
  position_groupe = position_groupe_page = 0;
  page_affichee = -1;
  // Printing here does not come back to this method: imprimer_pages counts with compter_pages.
  if (impression_composite) {
    if (travail_composite_) imprimer_pages(*travail_composite_, 1, -1);
    return;
  }
  montrer_page(false);
}

void MoteurDocument::compter_pages() { compter(false, 0, 0); }

int MoteurDocument::compter(bool garder, int total, int ancien_rang) {
  // Every page measured, its start noted in the index; with the row kept, the page that now
  // holds the row that began the page shown before.
  largeurs_max.assign(colonnes.size(), 0);
  // Stays 0 until the page is found; paginer takes 0 as "not found" and falls back on the old page
  // number.
  int page_du_rang = 0;
  nbpages = 0;
  suite_liste = les_entites_a_imp;
  position_groupe = 0;
  debuts_pages_.clear();
  while (suite_liste) {
    ++nbpages;
    page_a_imp = nbpages;
    debut_page = suite_liste;
    noter_debut_page(nbpages, suite_liste, position_groupe);
    const int groupe_avant = position_groupe;
    tracer_page(*canevas_mesure_, false, true);
    if (garder && page_du_rang == 0) {
      // The next page's start is noted ahead of its turn to learn its rank. The next turn's own
      // call for that page is then ignored by noter_debut_page, so nothing is entered twice.
      noter_debut_page(nbpages + 1, suite_liste, position_groupe);
      const int apres = static_cast<size_t>(nbpages) < debuts_pages_.size()
                            ? debuts_pages_[static_cast<size_t>(nbpages)].rang
                            : total - longueur(suite_liste);
      // The first page followed by a later row than the old one must hold the old one. With ten
      // rows a page and old rank 25, the next starts are 10, 20 and 30, so page 3 is the answer.
      if (apres > ancien_rang) page_du_rang = nbpages;
    }
    // A renderer that placed nothing (not even the next codes of a match-sheet group): no
    // endless count.
    if (suite_liste == debut_page && position_groupe == groupe_avant) break;
  }
  // The entry past the last page (noted for the kept row) is no page start.
  if (debuts_pages_.size() > static_cast<size_t>(nbpages))
    debuts_pages_.resize(static_cast<size_t>(nbpages));
  // The index is good for this page size only; compte_a_jour compares it with the size in force.
  hauteur_comptee_ = hauteur_page;
  largeur_comptee_ = largeur_page;
  comptage_valide_ = true;
  return page_du_rang;
}

// On a display station the font and columns may change from one page to the next, so a noted start
// would not stay true.
bool MoteurDocument::index_pages_utilisable() const { return !mode_diapo(); }

bool MoteurDocument::compte_a_jour() const {
  return comptage_valide_ && hauteur_comptee_ == hauteur_page && largeur_comptee_ == largeur_page;
}

// Adds the start of page n, only if n is the next one missing. Calls for a page already noted, or
// one further on, do nothing, so callers need not check.
void MoteurDocument::noter_debut_page(int n, Alo* ligne, int groupe) {
  if (!index_pages_utilisable() || n < 1 || static_cast<size_t>(n) != debuts_pages_.size() + 1)
    return;
  DebutPage d{ligne, groupe, 0};
  if (n > 1) {
    // The rows from the start of the page before: a page start always lies further on.
    const DebutPage& avant = debuts_pages_.back();
    // The rank is counted on from the page before, which costs one page of rows and not the whole
    // list. A group of match sheets can span pages on the same row; the rank is then the same and
    // the group position tells them apart.
    int rang = avant.rang;
    Alo* l = avant.ligne;
    while (l && l != ligne) {
      l = cdr(l);
      ++rang;
    }
    // If the walk did not meet the row, the rank is the total less the rows from there on.
    d.rang = l == ligne ? rang : longueur(les_entites_a_imp) - longueur(ligne);
  } else {
    d.rang = longueur(les_entites_a_imp) - longueur(ligne);
  }
  debuts_pages_.push_back(d);
}

// Rank of a page's first row, from the index when its entry is for this very row; otherwise by
// length: with 50 rows and 20 left, the rank is 30.
int MoteurDocument::rang_de(Alo* debut) const {
  const size_t i = static_cast<size_t>(std::max(1, page_a_imp) - 1);
  if (i < debuts_pages_.size() && debuts_pages_[i].ligne == debut) return debuts_pages_[i].rang;
  return longueur(les_entites_a_imp) - longueur(debut);
}

// Mode 1 fits each page by itself and mode 2 the document as a whole. Paper and text documents are
// not fitted.
bool MoteurDocument::police_ajustable(int mode) const {
  if (!mode_diapo() || ajustement != mode || typedoc == "text") return false;
  return est_liste_simple() || typedoc == "poule" || typedoc == "tableau" ||
         typedoc == "team_sheets";
}

// Finds the largest font at which the current page fits, by measuring it again and again from the
// same start. The start, the group position and the rank are restored at the end, because
// tracer_page then draws the page for real.
void MoteurDocument::ajuster_police_page(bool comptage) {
  Canevas& m = *canevas_mesure_;
  Alo* const debut = debut_page;
  const int groupe = position_groupe, rang = rang_debut_page;
  auto mesurer = [&] {
    debut_page = debut;
    position_groupe = groupe;
    dessiner_document(m, false, comptage);
  };
  auto taille = [&] { return static_cast<int>(police.taille); };
  mesurer();
  // On the first fit the size is estimated from the ratio of screen to page, which saves most of
  // the single steps below.
  if (ajustement_a_faire) {
    const int W = std::max(largeur_image(), 400), H = std::max(hauteur_image(), 250);
    const int a = W * taille() / std::max(10, largeur_totale);
    const int b = H * taille() / std::max(10, hauteur_totale);
    police.taille = std::min(TAILLE_POLICE_MAX_DIAPO, std::max(8, std::min(a, b)));
    mesurer();
  }
  // Grows by two while the page fits; the step may go one size too far, which the next loop takes
  // back.
  while (!deborde() && taille() < TAILLE_POLICE_MAX_DIAPO) {
    police.taille = std::min(TAILLE_POLICE_MAX_DIAPO, taille() + 2);
    mesurer();
  }
  // Shrinks by one, nine times at most and not below 8 points. A page still too large at 8 is
  // shown as it is.
  for (int k = 0; k < 9 && deborde() && taille() > 8; ++k) {
    police.taille = taille() - 1;
    mesurer();
  }
  debut_page = debut;
  position_groupe = groupe;
  rang_debut_page = rang;
}

// The one way through which a page is measured or drawn. The font is settled first, since the
// page's row count depends on it.
void MoteurDocument::tracer_page(Canevas& c, bool dessiner, bool comptage) {
  if (police_ajustable(1)) ajuster_police_page(comptage);
  if (dessiner && !mode_diapo()) {
    c.couleur_brosse = couleur_fond;
    c.remplir({0, 0, c.largeur(), c.hauteur()});
  }
  dessiner_document(c, dessiner, comptage);
}

// True for the types drawn by affiche_liste, and false for text. The names here must match the
// choices in dessiner_document: a type added there with its own renderer belongs here too.
bool MoteurDocument::est_liste_simple() const {
  for (const char* t :
       {"text", "poule_sheets", "match_sheets", "poule", "team_forms", "tableau", "team_sheets"})
    if (typedoc == t) return false;
  return true;
}

void MoteurDocument::dessiner_document(Canevas& c, bool dessiner, bool comptage) {
  // A measuring pass starts from zero, or widths from another page would keep the columns too
  // wide.
  if (mode_diapo() && !dessiner) largeurs_mesurees.assign(colonnes.size(), 0);
  // Pen, brush and font are set for each page, as a renderer may leave them changed. The pen is an
  // eighth of the font size and at least one pixel: 2 for 22 points.
  c.police = police;
  c.couleur_pinceau = police.couleur;
  c.epaisseur_pinceau = std::max(1, static_cast<int>(police.taille / 8));
  c.couleur_brosse = couleur_fond;
  c.brosse_pleine = false;
  if (typedoc == "text")
    affiche_texte(c, dessiner);
  else if (typedoc == "poule_sheets")
    affiche_feuilles_poules(c, dessiner);
  else if (typedoc == "match_sheets")
    affiche_feuilles_matchs(c, dessiner);
  else if (typedoc == "poule")
    affiche_poules(c, dessiner);
  else if (typedoc == "team_forms")
    affiche_fiches_equipes(c, dessiner);
  else if (typedoc == "tableau")
    affiche_tableaux(c, dessiner);
  else if (typedoc == "team_sheets")
    affiche_rencontres(c, dessiner);
  else
    affiche_liste(c, dessiner);
  // Columns are fitted after measuring, when the contents' widths are known. In global mode only
  // the counting passes do so; otherwise a later page could move columns already settled for the
  // whole document.
  if (mode_diapo() && !dessiner && typedoc != "text" &&
      (ajustement == 1 || (ajustement == 2 && comptage)))
    ajuster_colonnes_diapo(c);
}

// Gives the columns the widths just measured, narrowed to the screen, then computes the page's
// total size, from which the font fitting decides.
void MoteurDocument::ajuster_colonnes_diapo(Canevas& c) {
  const int p = cmtopix(0.2);
  // A sample name sets the scale for name columns: floor s + p, cap one and a half times that.
  // With s = 100 and p = 8 a name column lies between 108 and 162 pixels.
  const int s = static_cast<int>(mesures.largeur(c.police, "DUPONT Pierre"));
  std::vector<size_t> marges, noms;
  for (size_t i = 0; i < colonnes.size(); ++i) {
    if (est_champ_marge(colonnes[i].champ->nom))
      marges.push_back(i);
    else if (est_champ_nom(colonnes[i].champ->nom))
      noms.push_back(i);
  }
  std::vector<int> w = largeurs_mesurees;
  // Margins hold no text and measure 0, so they keep their present width as a start.
  for (size_t i : marges) w[i] = std::max(w[i], colonnes[i].largeur);
  // The page picture, not the measuring canvas, is what the columns must fit.
  ajuster_largeurs_page(w, marges, noms, largeur_image(), cmtopix(0.1), p + s, (3 * s + 3 * p) / 2,
                        typedoc != "tableau");
  for (size_t i = 0; i < colonnes.size(); ++i) {
    if (i >= largeurs_max.size()) largeurs_max.resize(i + 1, 0);
    // The widest need of each column over all pages measured. Global mode uses it so that columns
    // stand at the same place on each page.
    largeurs_max[i] = std::max(largeurs_max[i], w[i]);
    // A column that measured nothing keeps its width, so it does not vanish.
    if (w[i] > 0) colonnes[i].largeur = ajustement == 2 ? largeurs_max[i] : w[i];
  }
  largeur_document(ajustement == 2 ? largeurs_max : w);
  hauteur_document();
  garder_police_ajustee();
}

void MoteurDocument::garder_police_ajustee() {
  // The subtitles follow the fitted font, a little smaller from 19 points on.
  const int t = static_cast<int>(police.taille);
  // 24 points give 19, 20 give 18, and under 19 the subtitle has the size of the text.
  taille_sous_titre = t >= 22 ? t * 8 / 10 : t >= 19 ? t * 9 / 10 : t;
  // Fitting calls this for each measure, so an unchanged font and subtitle size are not written
  // again.
  if (police_ecrite_ && *police_ecrite_ == police && sous_titre_ecrit_ == taille_sous_titre) return;
  // The page format as fitted, so that the document opens again in it.
  police_ecrite_ = police;
  sous_titre_ecrit_ = taille_sous_titre;
  Alo* liste = liste_format_courante();
  // The model gets a full copy and the class's run symbol the list itself, so each can free its
  // own. With no key to store it under, the list is freed here.
  if (est_objet(modele)) put_prop(modele, copytree(liste), sym("champs_info_format"));
  if (cle_champs_format && formats_classe)
    put_prop(formats_classe, liste, cle_champs_format);
  else
    liberer(liste);
}

// Total width of the page for the given column widths, by the way each type sets its columns out,
// and how far it passes the screen. A negative overflow means room is left.
void MoteurDocument::largeur_document(const std::vector<int>& w) {
  const int marge = cmtopix(0.1);
  auto largeur = [&](size_t i) { return i < w.size() ? w[i] : 0; };
  long total = 0;
  if (typedoc == "team_sheets") {
    // The score grid stands twice across the page, and it alone decides the width.
    for (size_t i = 0; i < colonnes.size(); ++i)
      if (colonnes[i].champ == sym("grille_rencontre")) total = 2L * largeur(i);
  } else if (typedoc == "poule") {
    for (size_t i = 0; i < colonnes.size(); ++i)
      if (!get_prop(description_champ(classe_base, colonnes[i].champ), sym("paspoule")))
        total += largeur(i);
    total += marge;
  } else if (typedoc == "tableau") {
    const int gauche_n = longueur(get_prop(modele, sym("tableauxGauche1")));
    const bool battus = get_prop(modele, sym("avec_battus")) != nullptr;
    const bool gauche = !battus && get_prop(modele, sym("avec_gauche")) != nullptr;
    const long b = battus ? gauche_n : gauche ? gauche_n - 1 : 0;
    const long n = longueur(get_prop(modele, sym("lesTableaux1")));
    const long k = gauche ? 2 : 1;
    for (size_t i = 0; i < colonnes.size(); ++i) {
      // Name columns repeat for each table shown, the others only once a side. With three tables
      // on the right and none on the left, a name column counts 1 + 0 + 3 - 1 = 3 times and the
      // other columns once.
      const std::string& f = colonnes[i].champ->nom;
      if (f == "marge_gche")
        total += (gauche ? 4 : 2) * largeur(i);
      else if (f == "nom" || f == "prenom" || f == "nomprenom")
        total += (k + b + n - 1) * largeur(i);
      else if (!get_prop(description_champ(classe_base, colonnes[i].champ), sym("pastab")))
        total += k * largeur(i);
    }
    if (get_prop(modele, sym("arbitre")))
      total +=
          (k + b + n - 1) * static_cast<long>(mesures.largeur(police, texte("arbitre") + ": "));
  } else {
    // Margins after the last data column are not counted, then 8 percent is added as reserve: 992
    // pixels of columns and a margin of 8 make 1080.
    size_t derniere = 0;
    for (size_t i = 0; i < colonnes.size(); ++i)
      if (!est_champ_marge(colonnes[i].champ->nom)) derniere = i;
    for (size_t i = 0; i <= derniere && i < colonnes.size(); ++i) total += largeur(i);
    total = (total + marge) * 108 / 100;
  }
  largeur_totale = static_cast<int>(total);
  depassement_largeur = largeur_totale - largeur_image();
}

// Height of the page against the screen. Types without a height of their own take the picture's,
// so their overflow is 0 and only the width drives the font.
void MoteurDocument::hauteur_document() {
  if (typedoc == "tableau") {
    hauteur_totale = hauteur_base;
  } else if (typedoc == "team_sheets") {
    // A reserve of 5 percent, or 10 in global mode: a base of 400 gives 420 or 440.
    hauteur_totale = hauteur_base * (ajustement == 2 ? 22 : 21) / 20;
    const bool plusieurs =
        AloToTexte(get_prop(modele, sym("de"))) != AloToTexte(get_prop(modele, sym("a")));
    // A second sheet fits below the first on a page taller than wide, or on a remote-controlled
    // station's window of at most half the screen's width.
    const bool etroite =
        services_web().telecommande() &&
        lire_pourcentages_placement(services_web().placement_demande()).largeur <= 50;
    if (plusieurs && (hauteur_image() > largeur_image() || etroite))
      hauteur_totale += hauteur_supplementaire;
  } else {
    hauteur_totale = hauteur_image();
  }
  depassement_hauteur = hauteur_totale - hauteur_image();
}

// Draws page page_a_imp on the canvas by one of three routes: the same page again, the next page
// from where the last one stopped, or any other page from the nearest known start. False means
// that there was no such page, and a composite job then does not count it.
bool MoteurDocument::affiche_page(Canevas& c) {
  std::optional<TexteDocumentsActif> langue;
  if (seconde_langue_active && seconde_langue_documents()) langue.emplace();
  if (page_a_imp > nbpages) {
    if (suite_liste)
      console_log("affiche_page, page_a_imp>nbpages mais suite_liste<>nil, typedoc=" + typedoc);
    else if (impression_composite)
      return false;
  }
  const int a = page_a_imp, b = page_affichee;
  if (a == b || !les_entites_a_imp) {
    // The same page again: its match-sheet group from where that page began.
    position_groupe = position_groupe_page;
    tracer_page(c, true, false);
  } else if (a == b + 1) {
    // suite_liste is still where the page shown before ended, so no search is needed.
    debut_page = suite_liste;
    noter_debut_page(a, suite_liste, position_groupe);
    tracer_page(c, true, false);
  } else {
    // From the nearest page start known at or before the page (the first row, its
    // match-sheet group starting over, when none is), the pages between measured and noted.
    // Starts noted on another page size are of no use here.
    if (!compte_a_jour()) {
      debuts_pages_.clear();
      comptage_valide_ = false;
    }
    // The nearest start at or before the page wanted. With four starts noted and page 7 asked for,
    // pages 4 to 6 are measured and page 7 is drawn.
    const size_t connu = index_pages_utilisable()
                             ? std::min(debuts_pages_.size(), static_cast<size_t>(std::max(a, 1)))
                             : 0;
    int i = 1;
    if (connu > 0) {
      suite_liste = debuts_pages_[connu - 1].ligne;
      position_groupe = debuts_pages_[connu - 1].groupe;
      rang_debut_page = debuts_pages_[connu - 1].rang;
      i = static_cast<int>(connu);
    } else {
      debuts_pages_.clear();
      suite_liste = les_entites_a_imp;
      rang_debut_page = 0;
      position_groupe = 0;
      noter_debut_page(1, suite_liste, 0);
    }
    for (; i < a && suite_liste; ++i) {
      debut_page = suite_liste;
      // The page being measured must carry its own number, because some content depends on it,
      // such as the statistics on page 1. The number wanted is put back afterwards.
      const int page = page_a_imp;
      page_a_imp = i;
      tracer_page(*canevas_mesure_, false, false);
      page_a_imp = page;
      noter_debut_page(i + 1, suite_liste, position_groupe);
    }
    debut_page = suite_liste;
    tracer_page(c, true, false);
  }
  page_affichee = page_a_imp;
  return true;
}

void MoteurDocument::montrer_page(bool apres_navigation) {
  // Going back to page 1 on a fitted display lays everything out again. paginer calls back with
  // false, so this does not repeat.
  if (apres_navigation && ajustement > 0 && page_a_imp == 1 && mode_diapo()) {
    paginer(true, true);
    return;
  }
  preparer_ecran();
  // Column widths are settled before the page is drawn. The two requests are then cleared, so
  // later pages do not widen the columns again.
  if (!mode_diapo()) verifier_colonnes();
  ajuster_colonnes_demande = ajuster_force = false;
  affiche_page(*page_montree_);
  if (sur_page_montree) sur_page_montree();
}

// Replaces the rows received and lays out again without jumping to page 1. The engine adds its own
// count on the new list.
void MoteurDocument::remplacer_entrees(Alo* lignes) {
  tenir(entrees_, lignes);
  reinitialiser(false);
}

void MoteurDocument::reinitialise_et_meme_page() {
  // Saved first, as the new layout sets another page.
  const int page = page_affichee;
  reinitialise();
  // The new layout may have fewer pages, so the old number is held to the new count.
  page_a_imp = std::max(1, std::min(page, nbpages));
  suite_liste = debut_page = les_entites_a_imp;
  page_affichee = -1;
  montrer_page(false);
}

// Without a second language there is nothing to switch to. The switch changes label widths, hence
// a full layout.
void MoteurDocument::basculer_langue() {
  if (!seconde_langue_documents()) return;
  seconde_langue_active = !seconde_langue_active;
  reinitialiser(false);
}

void MoteurDocument::appliquer_police(const Police& p) {
  // A change of family or size drops the model's mark; a change of colour or style alone keeps it.
  if ((p.famille != police.famille || p.taille != police.taille) && est_objet(modele))
    del_prop(modele, sym("cPoliceDefaut"), true);
  police = p;
  Alo* liste = liste_format_courante();
  // The class's run symbol takes the list itself and the model a copy. If neither key nor class
  // exists the list has no owner and is freed, after the copy is made.
  if (cle_champs_format && formats_classe) put_prop(formats_classe, liste, cle_champs_format);
  if (est_objet(modele)) put_prop(modele, copytree(liste), sym("champs_info_format"));
  if (!cle_champs_format || !formats_classe) liberer(liste);
  if (!mode_diapo()) ajuster_colonnes_demande = true;
  reinitialise();
}

Alo* MoteurDocument::liste_format_courante() const {
  FormatPage f;
  f.paysage = paysage;
  // Rounded and not cut: 1.15 * 100 can come out just under 115 and would be stored as 114.
  f.interligne_pourcent = static_cast<int>(interligne * 100 + 0.5);
  f.police = police;
  f.couleur_fond = couleur_fond;
  f.marge_haute = marge_haute;
  f.marge_basse = marge_basse;
  f.taille_sous_titre = taille_sous_titre;
  return liste_format_page(f, mode_diapo());
}

// Asks for the kind of column adjustment. The dialogue counts from 1 while ajustement goes from 0
// to 2. False means cancelled and nothing changed; documents without columns to adjust answer true
// at once.
bool MoteurDocument::choisir_ajustement(const std::string& titre) {
  if (typedoc.empty() || typedoc == "text") return true;
  const std::string lignes = mode_diapo()
                                 ? texte("pas_ajuste_auto") + " (0)\r" + texte("ajuste_auto") +
                                       ": " + texte("ecran") + " (1)\r" + texte("ajuste_auto") +
                                       ": " + texte("global") + " (2)"
                                 : texte("pas_ajuste_auto") + "\r" + texte("ajuste_auto_sauf") +
                                       "\r" + texte("ajuste_auto");
  int indice = ajustement + 1;
  bool confirme = false;
  choix(titre, lignes, indice, confirme);
  if (!confirme || indice < 1 || indice > 3) return false;
  // Remembered beyond this document: document() takes it for models that came from neither a file
  // nor the web.
  ajustement = dernier_ajustement = indice - 1;
  return true;
}

std::string MoteurDocument::indice_langue() const {
  const EtatLangues& l = etat_langues();
  const std::string nom =
      seconde_langue_active && seconde_langue_documents() ? l.code_documents : l.code_principal;
  return "Language: " + majuscule_initiale(nom);
}

// ---------------------------------------------------------------------------------------
// Navigation

void MoteurDocument::suivante() {
  // A bracket shown one zone at a time, or a document limited to one pool, has a single page;
  // "next" then moves the zone or pool number in the model. Elsewhere it needs rows left after the
  // page shown.
  if (typedoc == "tableau" && get_prop(modele, sym("uneZone")) == sym_vrai()) {
    aller_a_zone(get_prop_entier(modele, sym("NumeroPage")) + 1);
  } else if (typedoc == "poule" && get_prop(modele, sym("de")) &&
             get_prop_entier(modele, sym("de")) == get_prop_entier(modele, sym("a"))) {
    aller_a_poule(get_prop_entier(modele, sym("de")) + 1);
  } else if (suite_liste) {
    page_a_imp = page_affichee + 1;
    montrer_page(true);
  }
}

// Mirror of suivante: one zone or one pool back, else one page back, with nothing done on the
// first page.
void MoteurDocument::precedente() {
  if (typedoc == "tableau" && get_prop(modele, sym("uneZone")) == sym_vrai()) {
    aller_a_zone(get_prop_entier(modele, sym("NumeroPage")) - 1);
  } else if (typedoc == "poule" && get_prop(modele, sym("de")) &&
             get_prop_entier(modele, sym("de")) == get_prop_entier(modele, sym("a"))) {
    aller_a_poule(get_prop_entier(modele, sym("de")) - 1);
  } else if (page_affichee >= 2) {
    page_a_imp = page_affichee - 1;
    montrer_page(true);
  }
}

void MoteurDocument::premiere() {
  // A paper document keeps its count: page 1 is drawn from its start. On a display station
  // the pages are fitted again from the first.
  if (!index_pages_utilisable() || !compte_a_jour()) {
    paginer(true, true);
    return;
  }
  page_a_imp = 1;
  montrer_page(true);
}

void MoteurDocument::derniere() {
  if (index_pages_utilisable() && compte_a_jour() && nbpages > 0) {
    // The last page counted, drawn from its own start.
    if (page_affichee == nbpages) return;
    page_a_imp = nbpages;
    montrer_page(true);
    return;
  }
  // Without a usable count the pages are shown one after the other until the rows run out.
  while (suite_liste) {
    Alo* avant = suite_liste;
    const int groupe_avant = position_groupe;
    page_a_imp = page_affichee + 1;
    montrer_page(true);
    // A page of a match-sheet group moves the group position, not the rows.
    if (suite_liste == avant && position_groupe == groupe_avant) break;
  }
}

// The number of zones is half the table's size over the matches a zone: 64 slots with 8 matches
// give 32 / 8 = 4. The number asked for is held to 1 to 4, so going past the end stays on the last
// zone.
void MoteurDocument::aller_a_zone(int n) {
  const int nm = get_prop_entier(modele, sym("NombreMatches"));
  if (nm == 0) return;
  const int zones = (get_prop_entier(modele, sym("taille")) / 2) / nm;
  if (zones == 0) return;
  put_prop(modele, IntToEnt(std::clamp(n, 1, zones)), sym("NumeroPage"));
  reinitialiser(false);
}

// Both bounds are set to the same pool, which is how suivante and precedente recognise a
// single-pool document.
void MoteurDocument::aller_a_poule(int n) {
  const int poules = nb_poules_tour(get_prop_entier(modele, sym("tour")));
  if (poules <= 0) return;
  n = std::clamp(n, 1, poules);
  put_prop(modele, IntToEnt(n), sym("de"));
  put_prop(modele, IntToEnt(n), sym("a"));
  reinitialiser(false);
}

// For a single zone or pool its number is shown, since the page count would read 1/1.
std::string MoteurDocument::texte_no_page() const {
  if (typedoc == "tableau" && get_prop(modele, sym("uneZone")) == sym_vrai())
    return get_prop_texte(modele, sym("NumeroPage"));
  if (typedoc == "poule" && get_prop(modele, sym("de")) &&
      get_prop_entier(modele, sym("de")) == get_prop_entier(modele, sym("a")))
    return get_prop_texte(modele, sym("de"));
  return std::to_string(page_a_imp) + "/" + std::to_string(nbpages);
}

// ---------------------------------------------------------------------------------------
// Styled lines, header and footer

void MoteurDocument::dessiner_drapeau(Canevas& c, Alo* entite, bool y_bas, bool x_droite,
                                      double hauteur_max, double largeur_max, double y, double x) {
  // Draws nation flags. x and y are in centimetres and name the left or right edge and the top or
  // bottom, according to the two flags. A missing folder, code or picture simply draws nothing.
  if (dossier_drapeaux().empty()) return;
  const std::string code = trim_espaces(code_nation(entite));
  if (code.empty()) return;
  std::string chemin;
  for (const char* ext : {"jpg", "jpeg", "bmp"}) {
    chemin = trouver_fichier(dossier_drapeaux() + "/" + code + "_dp." + ext);
    if (!chemin.empty()) break;
  }
  int w = 0, h = 0;
  if (chemin.empty() || !lecteur_images().taille(chemin, w, h) || w <= 0 || h <= 0) return;
  double largeur = largeur_max, hauteur = hauteur_max;
  // The picture is fitted in the box by its own ratio, compared by products to avoid a division. A
  // 300 by 200 picture in a box 2 wide and 1 high: 200 * 2 is more than 300 * 1, so the height is
  // the limit and stays 1.
  if (static_cast<double>(h) * largeur > static_cast<double>(w) * hauteur)
    largeur = w * hauteur / h;
  else
    hauteur = largeur * h / w;
  // The width is then set from the height by one fixed ratio, so flags of the same height line up
  // whatever their picture's shape.
  largeur = 1.493939 * hauteur;
  const double haut = y_bas ? y - hauteur : y;
  const double gauche = x_droite ? x - largeur : x;
  const Rect r{static_cast<double>(cmtopix(gauche)), static_cast<double>(cmtopix(haut)),
               static_cast<double>(cmtopix(gauche + largeur)),
               static_cast<double>(cmtopix(haut + hauteur))};
  c.image(r, chemin);
  if (avec_cadre_drapeau_option()) {
    const Couleur pinceau = c.couleur_pinceau;
    const bool plein = c.brosse_pleine;
    // A white pen or light frame would be lost on a white slide, so black is used there. Pen and
    // brush are put back after the frame.
    if (mode_diapo() && c.couleur_brosse == couleurs::blanc) c.couleur_pinceau = couleurs::noir;
    c.brosse_pleine = false;
    c.rectangle({r.gauche - 1, r.haut - 1, r.droite + 1, r.bas + 1});
    c.brosse_pleine = plein;
    c.couleur_pinceau = pinceau;
  }
}

// Writes one line in a style made of letters: B bold, C centred, D to the right, Z at the foot of
// the canvas. It moves y down even when only measuring, so both passes agree. Blank text returns
// false and leaves y alone.
bool MoteurDocument::ecrire_ligne_stylee(Canevas& c, const std::string& style, bool dessiner,
                                         const std::string& texte, double x, double& y, Alo* droite,
                                         Alo* gauche) {
  const std::string t = trim_espaces(texte);
  if (t.empty()) return false;
  const std::string s = en_majuscules(style);
  const Police avant = c.police;
  if (contient(s, "B")) c.police.gras = true;
  c.police.taille = taille_selon_style(s, static_cast<int>(avant.taille), mode_diapo());
  const double h = pixtocm(mesures.hauteur(c.police));
  if (dessiner) {
    const double dispo = largeur_page - 2 * x;
    const double lt = largeur_texte_cm(c, t);
    double decalage = 0;
    if (contient(s, "C"))
      decalage = (dispo - lt) / 2;
    else if (contient(s, "D"))
      decalage = dispo - lt - pixtocm(2);
    // A text wider than the line starts at the margin and does not run off to the left.
    if (decalage < 0) decalage = 0;
    const double yy = contient(s, "Z") ? pixtocm(c.hauteur()) - 1.2 * h : y;
    c.ecrire(cmtopix(x + decalage), cmtopix(yy), t);
    const double a = largeur_texte_cm(c, "a");
    if (gauche) dessiner_drapeau(c, gauche, false, true, h, 2 * h, yy, x + decalage - a);
    if (droite) dessiner_drapeau(c, droite, false, false, h, 2 * h, yy, x + decalage + lt + a);
  }
  // Each line takes 1.2 times its height, a line written at the foot included.
  y += 1.2 * h;
  c.police = avant;
  return true;
}

// Draws the top (1) or bottom (2) banner and returns the height it takes, 0 when there is none or
// its picture cannot be read.
double MoteurDocument::banniere(Canevas& c, bool dessiner, int n, double y) {
  const std::string suffixe = std::to_string(n);
  std::string nom =
      trim_espaces(get_prop_texte(modele, sym(n == 1 ? "banniereHaute" : "banniereBasse")));
  if (n == 1) nom = en_minuscules(nom);
  nom = banniere_a_charger(modele, nom);
  if (nom.empty()) return 0;
  const std::string chemin = trouver_fichier(nom);
  int w = 0, h = 0;
  if (chemin.empty() || !lecteur_images().taille(chemin, w, h) || w <= 0 || h <= 0) return 0;
  double largeur, hauteur;
  if (get_prop_texte(modele, sym("TqBanniere" + suffixe)) == "1") {
    largeur = pixtocm(w);
    hauteur = pixtocm(h);
  } else if (h * largeur_page > 4.0 * w) {
    hauteur = 4.0;
    largeur = 4.0 * w / h;
  } else {
    largeur = largeur_page;
    hauteur = h * largeur_page / w;
  }
  const std::string place = get_prop_texte(modele, sym("posiBanniere" + suffixe));
  // G puts it on the left, D on the right, anything else in the middle.
  const double x = place == "G"   ? margeG() / 2
                   : place == "D" ? largeur_page - largeur
                                  : (largeur_page - largeur) / 2;
  if (dessiner) {
    // A white band is laid under the top banner across the page unless the model says false. The
    // background brush must come back, because the rest of the page is drawn with it.
    if (n == 1 && get_prop(modele, sym("blancBanniere1")) != sym_faux()) {
      c.couleur_brosse = couleurs::blanc;
      c.remplir({0, static_cast<double>(cmtopix(y)), static_cast<double>(cmtopix(largeur_page) + 5),
                 static_cast<double>(cmtopix(y + hauteur))});
      c.couleur_brosse = couleur_fond;
    }
    c.image({static_cast<double>(cmtopix(x)), static_cast<double>(cmtopix(y)),
             static_cast<double>(cmtopix(x + largeur)), static_cast<double>(cmtopix(y + hauteur))},
            chemin);
  }
  return hauteur;
}

// Remarks on special formulas: tables by level for brackets, and for pool rankings either the last
// round by level or the special ranking, the first taking precedence.
std::vector<std::string> MoteurDocument::notes_formule() const {
  std::vector<std::string> notes;
  if (typedoc == "tableau") {
    if (avec_tableaux_par_niveau()) notes.push_back(texte_tableaux_par_niveau());
  } else if (typedoc == "poule_ranking") {
    const int tour = get_prop_entier(modele, sym("tour"));
    if (est_dernier_tour_par_niveau(tour))
      notes.push_back(texte_dernier_tour_par_niveau());
    else if (get_prop(tour_de_poules_no(tour), sym("classement_special")) == sym("rangPoule"))
      notes.push_back(texte("clas_special"));
  }
  return notes;
}

void MoteurDocument::entete_page(Canevas& c, bool dessiner, bool avec_sous_titre, double& y,
                                 int mode) {
  if (mode_diapo() && get_prop(modele, sym("banniereHaute")))
    y = 0;  // the banner ignores the top margin
  // Mode -2 stops after the banner; the other callers here pass -1 and get the whole header.
  y += banniere(c, dessiner, 1, y);
  if (mode == -2) return;
  y += 0.4;
  // Kept for the page number, which is written last but stands on the height of the first title
  // line.
  const double y0 = y;
  const double s = mode_diapo() ? 0.2 : 0.8;
  int lignes = 0;
  for (int n = 1; n <= 4; ++n) {
    // A model with a one-line header stops after the first title.
    if (entete_une_ligne(modele) && n > 1) break;
    if (ecrire_ligne_stylee(c, style_ligne_entete(modele, n), dessiner,
                            texte_ligne_entete(modele, n), margeG(), y))
      ++lignes;
  }
  // The formula's notes under the title lines (paper only).
  if (!mode_diapo())
    for (const std::string& note : notes_formule()) {
      y += s * pixtocm(mesures.hauteur(c.police));
      ecrire_ligne_stylee(c, "G+", dessiner, note, margeG(), y);
      ++lignes;
    }
  if (lignes > 0) y += hauteurTexte() * s * interligne;
  if (avec_sous_titre && !trim_espaces(sous_titre_doc).empty()) {
    std::string st =
        get_prop(modele, sym("sous_titre_coche")) == sym_faux() ? std::string() : sous_titre_doc;
    // A leading "." in the subtitle is a request for one more line of space and is not printed.
    if (!st.empty() && st[0] == '.') {
      st.erase(0, 1);
      y += hauteurTexte();
    }
    std::string correction;
    // Version 1 is added to the subtitle. From version 2 on, the version has a line of its own
    // introduced as a correction, which is printed on paper only.
    if (numero_version > 0) {
      Alo* n = liste1(IntToEnt(numero_version));
      const std::string version = message("VersionNo", n);
      liberer(n);
      const std::string date = texte_date_version(date_version);
      if (numero_version > 1)
        correction = texte("correction") + " - " + version + " - " + date;
      else
        st += " - " + version + " - " + date;
    }
    Police avant = c.police;
    c.police.taille = taille_sous_titre;
    if (!st.empty()) ecrire_ligne_stylee(c, "G+", dessiner, st, margeG(), y);
    if (!correction.empty() && !mode_diapo())
      ecrire_ligne_stylee(c, "G+", dessiner, correction, margeG(), y);
    c.police = avant;
    y += hauteurTexte() * (mode_diapo() ? 0.2 : 0.6) * interligne;
  }
  // A first title aligned to the right occupies the page number's place, so the number is left
  // out.
  if (!contient(en_majuscules(style_ligne_entete(modele, 1)), "D")) {
    std::string no;
    if (mode_diapo()) {
      if (typedoc == "tableau" && get_prop(modele, sym("uneZone")) == sym_vrai())
        no = get_prop_texte(modele, sym("NumeroPage"));
      else if (nbpages > 1)
        no = std::to_string(page_a_imp) +
             (typedoc == "text" ? "" : "/" + std::to_string(nbpages) + " ");
    } else {
      no = texte("page") + " " + std::to_string(page_a_imp) + "/" + std::to_string(nbpages);
    }
    // A copy of the height: the number stands beside the titles and must not push the page down.
    double yn = y0;
    ecrire_ligne_stylee(c, "D-", dessiner, no, margeG(), yn);
  }
}

namespace {
// The two credit lines (settings of the installation).
const std::string& credit_pied_de_page() {
  static const std::string credit = "Document Valdore - ";
  return credit;
}
const std::string& credit_diaporama() {
  static const std::string credit = "Powered by Valdore ";
  return credit;
}
}  // namespace

void MoteurDocument::lignes_legende(Canevas& c, const std::string& t, bool dessiner, double x,
                                    double& y) {
  // Splits the legend at carriage returns and drops a line feed that follows one, so both kinds of
  // line end work. Empty pieces take no height, and one text height closes the legend.
  size_t debut = 0;
  for (;;) {
    const size_t p = t.find('\r', debut);
    std::string morceau = t.substr(debut, p == std::string::npos ? std::string::npos : p - debut);
    if (!morceau.empty() && morceau[0] == '\n') morceau.erase(0, 1);
    double yy = y;
    if (ecrire_ligne_stylee(c, "G-", dessiner, morceau, x, yy)) y = yy;
    if (p == std::string::npos) break;
    debut = p + 1;
  }
  y += hauteurTexte();
}

// Writes the footer from y0 and returns its height. Without drawing it only measures, which is how
// pages know the room to keep for it.
double MoteurDocument::pied_de_page(Canevas& c, bool dessiner, double y0) {
  double y = y0;
  if (mode_diapo()) {
    ecrire_ligne_stylee(c, "D--Z", dessiner, credit_diaporama(), margeG(), y);
    return y - y0;
  }
  y += hauteurTexte() / 2;
  if (!legende.empty()) {
    y += 1.2 * hauteurTexte();  // the blank line before the legend
    lignes_legende(c, legende, dessiner, margeG(), y);
  }
  // Match and team sheets carry no date line.
  if (typedoc != "match_sheets" && typedoc != "team_sheets") {
    const DateHeure d = horloge().maintenant();
    std::string ligne = credit_pied_de_page() + std::to_string(d.annee) + "-" + deux(d.mois) + "-" +
                        deux(d.jour) + " " + deux(d.heure) + ":" + deux(d.minute);
    if (!fe_fie.empty()) ligne += "  - " + fe_fie;
    // A composite job prints several documents, so the number here runs through the whole job and
    // differs from the one in the header.
    if (impression_composite) ligne += " - " + texte("page") + " " + std::to_string(compteur_pages);
    ecrire_ligne_stylee(c, "C-", dessiner, ligne, margeG(), y);
  }
  const double bas = banniere(c, dessiner, 2, y);
  if (bas > 0) y += bas + 0.4;
  return y - y0;
}

// ---------------------------------------------------------------------------------------
// Lists, rankings and text

// Reads what each column's cells need of its field, once while the columns stay the same.
void MoteurDocument::lire_infos_colonnes(bool equipes) {
  // The symbols are looked up once and kept, as this runs for each row printed.
  static const struct {
    Symbole *nomprenom = sym("nomprenom"), *nom = sym("nom"), *pasclas = sym("pasclas"),
            *nomchamp = sym("nomchamp"), *prenom = sym("prenom");
  } cl;
  // The cache is rebuilt when the columns, the class or the team setting changed; the columns are
  // compared one by one, since another set may have the same length.
  if (infos_colonnes_.size() != colonnes.size() || classe_infos_ != classe_base ||
      equipes_infos_ != equipes ||
      !std::equal(
          colonnes.begin(), colonnes.end(), infos_colonnes_.begin(),
          [](const ColonneDocument& a, const InfoColonne& b) { return a.champ == b.colonne; })) {
    infos_colonnes_.clear();
    for (const ColonneDocument& col : colonnes) {
      InfoColonne info;
      info.colonne = col.champ;
      // A team has no first name, so the combined name column reads the plain name. The cache
      // still notes the column's own symbol, which is what the comparison above needs.
      info.champ = equipes && col.champ == cl.nomprenom ? cl.nom : col.champ;
      info.description = description_champ(classe_base, info.champ);
      info.pasclas = get_prop(info.description, cl.pasclas) != nullptr;
      info.genre = genre_champ(info.description);
      info.genre_cellule =
          get_prop(info.description, cl.nomchamp) == cl.prenom ? std::string("prenom") : info.genre;
      info.nom = est_champ_nom(info.champ->nom);
      info.marge = est_champ_marge(col.champ->nom);
      info.lignes_titre = nb_lignes_titre(description_champ(classe_base, col.champ));
      infos_colonnes_.push_back(std::move(info));
    }
    classe_infos_ = classe_base;
    equipes_infos_ = equipes;
  }
}

// Writes one line across all columns: mode 1 is a row of data, 0 the column titles, -1 the second
// title line of the referees' activity. It returns through its arguments the next y, the height of
// the rule under the line, and the top, left and right edges of the table, from which
// affiche_liste draws the frame.
void MoteurDocument::affiche_ligne_liste(Canevas& c, bool dessiner, double& y, double& y_trait,
                                         double& haut_table, double& droite_x, double& gauche_x,
                                         bool trait_dessous, int mode, Alo* ligne,
                                         double hauteur_ligne) {
  static const struct {
    Symbole *barre = sym("barre"), *equipe = sym("equipe"), *nom = sym("nom"),
            *groupeg = sym("groupeg"), *matches = sym("matches"), *vic_match = sym("vic_match");
  } cl;
  const int barre = mode == 1 ? get_prop_entier(ligne, cl.barre) : 0;
  const bool equipes = !est_individuelle() && classe_base == cl.equipe;
  lire_infos_colonnes(equipes);
  int n = 1;
  // Titles may take several lines; the column with the most decides for all.
  if (mode == 0)
    for (const InfoColonne& info : infos_colonnes_) n = std::max(n, info.lignes_titre);
  haut_table = y - 0.1 * hauteur_ligne;
  bool gauche_fixe = false;
  double x_nom = -1, largeur_nom = 0;
  for (int j = 0; j < n; ++j) {
    double x = 0;
    for (size_t i = 0; i < colonnes.size(); ++i) {
      const InfoColonne& info = infos_colonnes_[i];
      Symbole* champ = info.champ;
      Alo* d = info.description;
      // Such a field takes no room at all, and the vertical rules in affiche_liste skip it in the
      // same way.
      if (info.pasclas) continue;
      // A column of qualification marks takes at least the width of its longest word.
      if (champ == cl.groupeg) {
        // The width is changed while measuring too, so that both passes place the columns alike.
        const int mini = static_cast<int>(mesures.largeur(c.police, "\xE9liminated"));
        if (colonnes[i].largeur < mini) colonnes[i].largeur = mini;
      }
      const double w = largeur_colonne_cm(i);
      const bool nom = info.nom;
      const double t_cm = w - (nom ? 0.2 : 0.1);
      const std::string& genre = info.genre;
      std::string texte_cellule_;
      if (champ == sym("message_clas")) {
        texte_cellule_ =
            message_de_rang(get_prop(competition_courante(), sym("message_clas")), message_clas,
                            mode == 1 ? get_prop_entier(ligne, sym("rang")) : 0);
        if (dessiner)
          texte_cellule_ = texte_cellule(texte_cellule_, genre, mesures, c.police, cmtopix(t_cm));
      } else if (mode == 1 && champ == sym("drapeau")) {
        if (dessiner && ligne)
          dessiner_drapeau(c, ligne, false, false, hauteurTexte() * interligne, w, y, x + 0.1);
        // A flag has no text to measure; three wide letters stand in for it.
        if (!dessiner && i < largeurs_mesurees.size())
          largeurs_mesurees[i] =
              std::max(largeurs_mesurees[i],
                       cmtopix(0.2) + static_cast<int>(mesures.largeur(c.police, "WMK")) + 2);
      } else if (mode == 1 && ligne && typedoc == "referee_activity2" &&
                 est_colonne_activite(champ)) {
        // The three counts of the column, a blank between them, 0 written "-".
        Alo* l = get_prop(ligne, champ);
        for (int e = 0; e < 3; ++e) {
          const int v = nieme_entier(l, e);
          texte_cellule_ += (e ? " " : "") + (v == 0 ? std::string("-") : std::to_string(v));
        }
      } else if (mode == -1) {
        if (est_colonne_activite(champ))
          texte_cellule_ = texte_cellule("R V A", genre, mesures, c.police, cmtopix(t_cm));
      } else if (mode == 0 && typedoc == "referee_activity2" && est_colonne_activite(champ)) {
        texte_cellule_ = j == 0 ? titre_colonne_tableau(champ->nom) : std::string();
      } else if (mode == 1 && ligne) {
        texte_cellule_ = texte_champ(ligne, champ);
        // The text is shortened to the column only when drawing. The measuring pass needs it
        // whole, or a column could not grow to its content.
        if (dessiner)
          texte_cellule_ =
              texte_cellule(texte_cellule_, info.genre_cellule, mesures, c.police, cmtopix(t_cm));
      } else if (mode == 0 && !description_marge(d)) {
        if (champ == sym("ligue1")) {
          texte_cellule_ =
              j == 0 ? majuscule_initiale(libelle_classe(sym("ligue"), "1")) : std::string();
        } else {
          const std::vector<std::string> l = lignes_libelle(d, champ);
          texte_cellule_ = static_cast<size_t>(j) < l.size() ? l[j] : std::string();
          // Only a label of one line that is too wide is replaced by a shorter text; labels of
          // several lines are already split.
          if (l.size() == 1 && mesures.largeur(c.police, texte_cellule_) >= cmtopix(w - 0.2))
            texte_cellule_ = texte_ajuste_largeur(d, cmtopix(w - 0.2));
        }
        if (dessiner && !texte_cellule_.empty())
          texte_cellule_ = texte_tronque(texte_cellule_, mesures, c.police, cmtopix(t_cm));
      }
      const double tw = texte_cellule_.empty() ? 0 : largeur_texte_cm(c, texte_cellule_);
      double decalage = 0.1;
      // Numbers and dates are set to the right so their digits line up: in a column of 2 cm a text
      // of 0.8 starts at 1.1. The columns tested next are centred instead.
      if (genre == "date" || genre == "entier" || genre == "decimal") decalage = w - 0.1 - tw;
      if (champ == cl.groupeg || champ == cl.matches ||
          (mode_diapo() && (genre == "entier" || champ == cl.vic_match)))
        decalage = (w - 0.1 - tw) / 2;
      if (dessiner && !trim_espaces(texte_cellule_).empty())
        c.ecrire(cmtopix(x + decalage), cmtopix(y), texte_cellule_);
      // The members of a team are written under this position, so it is noted on the way.
      if (champ == cl.nom) {
        x_nom = x + decalage;
        largeur_nom = t_cm;
      }
      // Keeps the widest content for ajuster_colonnes_diapo: the text, 0.2 cm of space and 2
      // pixels.
      if (!dessiner && i < largeurs_mesurees.size() && !texte_cellule_.empty())
        largeurs_mesurees[i] = std::max(
            largeurs_mesurees[i],
            cmtopix(0.2) + static_cast<int>(mesures.largeur(c.police, texte_cellule_)) + 2);
      const bool marge = info.marge;
      // The table begins at the first column that is not a margin and ends at the last one.
      if (!marge && !gauche_fixe) {
        gauche_x = x;
        gauche_fixe = true;
      }
      x += w;
      if (!marge) droite_x = x;
    }
    // Title lines are closer together than rows, three quarters of a row apart.
    if (j + 1 < n) y += 0.75 * hauteur_ligne;
  }
  // The members of a team, one line each under the team's name.
  if (mode == 1 && equipes && x_nom >= 0 && (typedoc == "list" || typedoc == "general_ranking")) {
    Alo* membres = membres_equipe(ligne);
    for (Alo* mb = membres; consp(mb); mb = cdr(mb)) {
      y += hauteur_ligne;
      if (dessiner)
        c.ecrire(cmtopix(x_nom), cmtopix(y),
                 texte_ajuste("    " + nom_prenom_texte(car(mb)), "chaine", mesures, c.police,
                              false, false, cmtopix(largeur_nom)));
    }
    // The list was made for this line; only its cells are freed.
    liberer(membres);
  }
  if (dessiner && barre > 0) {
    c.couleur_pinceau = couleurs::gris;
    // One extra rule a bar, a millimetre apart. The same 0.1 a bar is added to the rule's height
    // and to y below, so the next row clears them.
    for (int b = 1; b <= barre; ++b) {
      const double yb = y + hauteur_ligne + b * 0.1;
      c.ligne(cmtopix(gauche_x), cmtopix(yb), cmtopix(droite_x), cmtopix(yb));
    }
  }
  y_trait = y + 0.9 * hauteur_ligne + 0.1 * barre;
  if (trait_dessous && dessiner) {
    c.couleur_pinceau = couleurs::gris;
    c.ligne(cmtopix(gauche_x), cmtopix(y_trait), cmtopix(droite_x), cmtopix(y_trait));
  }
  y += hauteur_ligne + 0.1 * barre;
}

// Common start of a page: the traversal goes back to the page's first row, whose rank is noted,
// the footer is measured and the header written. The result is the height at which the content
// begins.
double MoteurDocument::debut_de_page(Canevas& c, bool dessiner, double& pied) {
  suite_liste = debut_page;
  rang_debut_page = rang_de(debut_page);
  pied = hauteur_pied(c);
  double y = get_prop(modele, sym("banniereHaute")) ? 0 : marge_haute / 2;
  entete_page(c, dessiner, true, y, -1);
  return y;
}

// Draws one page of a list or ranking: titles, rows while they fit, frame and footer. Rows are
// taken from suite_liste, which ends at the first row of the next page.
void MoteurDocument::affiche_liste(Canevas& c, bool dessiner) {
  double pied = 0;
  double y = debut_de_page(c, dessiner, pied);
  const double r = hauteurTexte() * 1.2 * interligne;
  if (typedoc == "referee_activity3" && page_a_imp == 1) affiche_stats_video(c, dessiner, y);
  const std::string cadre = get_prop_texte(modele, sym("grille"));
  const bool encadre = !cadre.empty() && cadre != "sans_traits";
  double y_trait = 0, y_trait_titres = 0, haut_table = y, droite_x = 0, gauche_x = 0;
  bool titres = false;
  if (!(mode_diapo() && get_prop(modele, sym("cacher_noms_champs")))) {
    affiche_ligne_liste(c, dessiner, y, y_trait_titres, haut_table, droite_x, gauche_x, encadre, 0,
                        nullptr, 1.2 * r);
    if (typedoc == "referee_activity2")
      affiche_ligne_liste(c, dessiner, y, y_trait_titres, haut_table, droite_x, gauche_x, encadre,
                          -1, nullptr, 1.2 * r);
    titres = true;
  }
  const double limite = hauteur_page - marge_basse;
  int placees = 0;
  Alo* nation_prec = nullptr;
  const bool saut_nation = get_prop(modele, sym("saut_page")) == sym("nation") &&
                           valeur_formats(cle_ordre_select) == sym("ordre_structure");
  const bool liste_equipes =
      classe_base == sym("equipe") && (typedoc == "list" || typedoc == "general_ranking");
  Symbole* const nation1 = sym("nation1");
  while (suite_liste) {
    // Rows that are not objects (page numbers of a bracket, pool numbers) have no fields.
    Alo* ligne = est_objet(car(suite_liste)) ? car(suite_liste) : nullptr;
    int membres = 0;
    // A team's members take a line each, so they are counted before deciding whether the team
    // fits. The first row of a page is placed without this test.
    if (liste_equipes && placees > 0) {
      Alo* l = membres_equipe(ligne);
      membres = longueur(l);
      liberer(l);
    }
    // The first row goes in whatever its height; a page that placed nothing would stop the page
    // count. With the nation option a new nation starts a new page.
    if (placees > 0) {
      if (y + r + r * membres + pied > limite) break;
      if (saut_nation && get_prop(ligne, nation1) != nation_prec) break;
    }
    // Looks one row ahead: if nothing more will fit or follow, no rule is drawn under this row,
    // since the frame closes the table there.
    const bool derniere = y + 2 * r + r * membres + pied > limite || !cdr(suite_liste);
    if (mode_diapo() && couleur_fond == couleurs::blanc) c.police.couleur = couleur_ligne(ligne);
    const bool trait = (cadre == "grille" || cadre == "traits_hz") && !derniere;
    // Alternating bands of the timetable on a display station.
    if (mode_diapo() && typedoc == "time_piste" && dessiner) {
      // Bands alternate, and the first row is coloured only when titles stand above it; without
      // titles the colouring starts at the second row.
      const bool alterne = (placees % 2 == 0) == titres;
      const double retrait = hauteurTexte() * 0.1 * interligne;
      const bool regle = placees == 0 ? encadre : (cadre == "grille" || cadre == "traits_hz");
      const Couleur avant_brosse = c.couleur_brosse;
      c.couleur_brosse = alterne ? static_cast<Couleur>(0xCA6500) : couleur_fond;
      c.remplir({static_cast<double>(regle ? cmtopix(gauche_x) : 0),
                 static_cast<double>(cmtopix(y - retrait)),
                 static_cast<double>(regle ? cmtopix(droite_x) : cmtopix(largeur_page)),
                 static_cast<double>(cmtopix(y + r - retrait))});
      c.couleur_brosse = avant_brosse;
    }
    double haut = 0;
    const Police avant = c.police;
    affiche_ligne_liste(c, dessiner, y, y_trait, haut, droite_x, gauche_x, trait, 1, ligne, r);
    // Without titles the frame starts at the first row.
    if (!titres && placees == 0) haut_table = haut;
    c.police = avant;  // the font colour again
    nation_prec = get_prop(ligne, nation1);
    suite_liste = cdr(suite_liste);
    ++placees;
  }
  if (dessiner && encadre) {
    // A page without rows still closes its frame under the titles.
    const double bas = std::max(placees > 0 ? y_trait : 0.0, y_trait_titres);
    c.couleur_pinceau = couleurs::gris;
    if (cadre == "grille") {
      // Rules at the left edge of every data column but the first.
      size_t f = colonnes.size(), l = 0;
      // Finds the first and last data columns; a rule goes on the left of each one between them,
      // the frame itself giving the outer edges.
      for (size_t i = 0; i < colonnes.size(); ++i)
        if (!est_champ_marge(colonnes[i].champ->nom)) {
          if (f == colonnes.size()) f = i;
          l = i;
        }
      double x = 0;
      for (size_t i = 0; i <= l && i < colonnes.size(); ++i) {
        if (i > f) c.ligne(cmtopix(x), cmtopix(haut_table), cmtopix(x), cmtopix(bas));
        if (!get_prop(description_champ(classe_base, colonnes[i].champ), sym("pasclas")))
          x += largeur_colonne_cm(i);
      }
    }
    const bool plein = c.brosse_pleine;
    c.brosse_pleine = false;
    c.rectangle({static_cast<double>(cmtopix(gauche_x)), static_cast<double>(cmtopix(haut_table)),
                 static_cast<double>(cmtopix(droite_x) + 1),
                 static_cast<double>(cmtopix(bas) + 1)});
    c.brosse_pleine = plein;
  }
  // The page count stays the one the counting pass found: every page is counted exactly.
  y = std::max(y, limite - pied);
  // The footer is drawn at the bottom of the page even when the rows stop higher up.
  pied_de_page(c, dessiner, y);
}

// Statistics of the video calls, with shares of the total. Entries without a label are half-line
// gaps between the groups. With no calls only the first line is written.
void MoteurDocument::affiche_stats_video(Canevas& c, bool dessiner, double& y) {
  Alo* cpt = val_symbole(sym("compteurs_appels"));
  const int n = get_prop_entier(cpt, sym("appeal"));
  auto ligne = [&](const std::string& t) { ecrire_ligne_stylee(c, "G", dessiner, t, margeG(), y); };
  ligne("Number of video appeals: " + std::to_string(n));
  if (n > 0) {
    const char* groupes[][2] = {
        {"Number of appeals from a fencer: ", "appeal_tir"},
        {"Number of appeals from the main referee: ", "appeal_arbi"},
        {"Number of appeals from the video referee: ", "appeal_video"},
        {"Number of appeals for decisive touch: ", "appeal_decisive"},
        {nullptr, nullptr},
        {"Number of main referee abstentions in initial judgment: ", "appeal_arbi_abs"},
        {"Number of video referee abstentions: ", "appeal_video_abs"},
        {"Number of \"video referee agrees\": ", "vref_remain"},
        {"Number of \"video referee disagrees\": ", "vref_change"},
        {nullptr, nullptr},
        {"Number of \"initial judgment remains\": ", "decision_remain"},
        {"Number of \"initial judgment changes\": ", "decision_change"}};
    for (const auto& g : groupes) {
      if (!g[0])
        y += hauteurTexte() / 2;
      else
        ligne(g[0] + texte_compte_pourcent(cpt, g[1], n));
    }
  }
  y += hauteurTexte();
}

// Green, red or black by presence or qualification, used on a white display background. In a pool
// ranking of type P, groups from 2 up are green and those under -1 red, so -1, 0 and 1 stay black.
Couleur MoteurDocument::couleur_ligne(Alo* ligne) {
  constexpr Couleur vert = couleur_rvb(0, 128, 0), rouge = couleur_rvb(255, 0, 0);
  if (typedoc == "poule_ranking" && get_prop_majuscule(modele, sym("typeClas")) == "P") {
    const int g = get_prop_entier(ligne, sym("groupeG"));
    return g >= 2 ? vert : g < -1 ? rouge : couleurs::noir;
  }
  if (typedoc == "list") {
    Alo* p = get_prop(ligne, sym("presence"));
    return p == sym("present") ? vert : p == sym("absent") ? rouge : couleurs::noir;
  }
  if (typedoc == "tableau_ranking" || typedoc == "poule_ranking" || typedoc == "general_ranking") {
    Alo* g = get_prop(ligne, sym("groupe"));
    if (g == sym("qualifie") || g == sym("exempte")) return vert;
    // The first of a bracket ranking is kept from turning red.
    if (typedoc == "tableau_ranking" && get_prop_entier(ligne, sym("rang")) == 1)
      return couleurs::noir;
    return g == sym("elimine") ? rouge : couleurs::noir;
  }
  return police.couleur;
}

// Draws one page of text, keeping paragraphs whole where possible. A page-break item ends both the
// paragraph and the page.
void MoteurDocument::affiche_texte(Canevas& c, bool dessiner) {
  double pied = 0;
  double y = debut_de_page(c, dessiner, pied);
  const double d = hauteurTexte() * 1.2;
  const double limite = hauteur_page - marge_basse;
  auto vide = [](Alo* v) {
    return !v || v == sym("saut_page") || trim_espaces(AloToTexte(v)).empty();
  };
  // Skips blank items and page breaks at the top of a page and again at its end. Without the
  // second skip, trailing blanks would make one more page with nothing on it.
  auto sauter = [&] {
    while (suite_liste && vide(car(suite_liste))) suite_liste = cdr(suite_liste);
  };
  sauter();
  bool premier = true;
  while (suite_liste && car(suite_liste) != sym("saut_page")) {
    int n = 0;
    // Length of the paragraph, up to the next blank item or page break.
    for (Alo* l = suite_liste; l && !vide(car(l)); l = cdr(l)) ++n;
    if (n == 0) n = 1;
    int a_dessiner = n;
    bool pleine = false;
    if (y + n * d + pied > limite) {
      pleine = true;
      // A paragraph too long for the page is split: with 6.2 cm left and lines of 0.5, 12 lines go
      // here. If fewer than 8 would fit and the page already has text, the whole paragraph moves
      // to the next page.
      a_dessiner = static_cast<int>((limite - y - pied) / d);
      if (a_dessiner < 8 && !premier) a_dessiner = 0;
      // A page always takes at least one line, or a paragraph that never fits would keep
      // the page count from advancing.
      if (premier && a_dessiner < 1) a_dessiner = 1;
    }
    for (int i = 0; i < a_dessiner && suite_liste; ++i) {
      if (dessiner) c.ecrire(cmtopix(margeG()), cmtopix(y), AloToTexte(car(suite_liste)));
      y += d;
      suite_liste = cdr(suite_liste);
    }
    premier = false;
    if (pleine) break;
    // The empty item that ended the paragraph.
    if (suite_liste && vide(car(suite_liste)) && car(suite_liste) != sym("saut_page")) {
      y += d;
      suite_liste = cdr(suite_liste);
    }
  }
  sauter();
  y = std::max(y, limite - pied);
  pied_de_page(c, dessiner, y);
}

// ---------------------------------------------------------------------------------------
// Columns

std::string MoteurDocument::titre_colonne(size_t i) {
  // Title for the screen's column grid, cut to the column's width at the current zoom. Margins and
  // unknown columns have none.
  if (i >= colonnes.size()) return std::string();
  Symbole* champ = colonnes[i].champ;
  if (!est_individuelle() && classe_base == sym("equipe") && champ == sym("nomprenom"))
    champ = sym("nom");
  Alo* d = description_champ(classe_base, champ);
  if (description_marge(d)) return std::string();
  if (champ == sym("ligue1")) return libelle_classe(sym("ligue"), "1");
  return texte_ajuste_largeur(d, colonnes[i].largeur * zoom() / 100 - cmtopix(0.1));
}

int MoteurDocument::largeur_necessaire(Symbole* champ) {
  // Widths depend on the font, so a change of font empties the cache. A new layout empties it as
  // well, since the rows may differ.
  if (!(police_largeurs_ == police)) {
    largeurs_necessaires_.clear();
    police_largeurs_ = police;
  }
  for (const auto& [f, w] : largeurs_necessaires_)
    if (f == champ) return w;
  Alo* d = description_champ(classe_base, champ);
  if (description_marge(d)) return 0;
  double titre = 0;
  // Only the widest line of a label counts.
  for (const std::string& l : lignes_libelle(d, champ))
    titre = std::max(titre, mesures.largeur(police, l));
  if (champ == sym("nation1")) titre = std::max(titre, mesures.largeur(police, "MUW"));
  double contenu = 0;
  for (Alo* c = entites_mesurees; consp(c); c = cdr(c)) {
    // Rows that are not objects have no field to measure and add nothing to the width.
    if (!est_objet(car(c))) {
      contenu = std::max(contenu, -1.0);
      continue;
    }
    contenu = std::max(contenu, mesures.largeur(police, texte_champ(car(c), champ)));
  }
  const int w = cmtopix(0.2) + static_cast<int>(std::max(titre, contenu)) + 2;
  largeurs_necessaires_.emplace_back(champ, w);
  return w;
}

// Compares each column with the width it needs. Depending on the adjustment asked for, it sets the
// width or only notes that the column is too narrow, for the button state and its hint.
void MoteurDocument::verifier_colonnes() {
  // A document with a score grid is left entirely as it is.
  for (const ColonneDocument& c : colonnes)
    if (c.champ == sym("grille_rencontre") || c.champ == sym("grille_match")) return;
  const int mini = cmtopix(0.5), maxi = cmtopix(14), p = cmtopix(0.2);
  bool nom_etroit = false, autre_etroit = false;
  std::string liste;
  bool change = false;
  for (size_t i = 0; i < colonnes.size(); ++i) {
    Symbole* f = colonnes[i].champ;
    int r;
    Alo* formule = val_symbole(sym("ma_formule"));
    const int touches_poules = get_prop_entier(formule, sym("nombre_touches_poules"));
    const int par_poule = get_prop_entier(tour_de_poules_no(get_prop_entier(modele, sym("tour"))),
                                          sym("entites_par_poule"));
    auto l = [&](const std::string& t) { return static_cast<int>(mesures.largeur(police, t)); };
    // These columns are measured on a typical content, not on their rows: grids and scores from
    // the formula, ranks on three digits. The two index columns use the largest score: 7 in a pool
    // and 5 hits give 6 * 5 * 2 = 60, measured as "6055".
    if (f == sym("drapeau"))
      r = cmtopix(hauteurTexte() * (typedoc == "match_sheets" ? 1.5 : interligne) * 1.493939 +
                  pixtocm(p));
    else if (f == sym("grille_match") && typedoc == "match_sheets")
      r = 5 * get_prop_entier(formule, sym("nombre_touches_tableaux")) * l("9");
    else if (f == sym("grille_fiche_equipe") && typedoc == "team_forms")
      r = 60 * l("9");
    else if (f == sym("grille_feuille") && (typedoc == "poule" || typedoc == "poule_sheets"))
      r = l(std::to_string(touches_poules) + "55") * par_poule *
          (typedoc == "poule_sheets" ? 2 : 1);
    else if (f == sym("vic_match"))
      r = p + l("0.000") + 2;
    else if (f == sym("indice") || f == sym("td"))
      r = p + 2 + l(std::to_string((par_poule - 1) * touches_poules * 2) + "55");
    else if (f == sym("titre1"))
      r = p + l("Videoreferee") + 2;
    else if (f == sym("rang") || f == sym("rangg") || f == sym("rangp"))
      r = p + static_cast<int>(mesures.largeur(police, "999")) + 2;
    else
      r = largeur_necessaire(f);
    const bool nom = f == sym("nomprenom") || f == sym("nom");
    // With adjustment 1 the name columns are left to the user; 2 or a forced adjustment takes them
    // too.
    const bool ajuster = ajuster_force || (ajuster_colonnes_demande && ajustement != 0);
    bool etroit = false;
    if (ajuster && !(ajustement <= 1 && nom && !ajuster_force)) {
      // At least half a centimetre, a quarter for a margin, and at most 14. A column held at the
      // maximum is still reported as too narrow.
      r = std::max(r, est_champ_marge(f->nom) ? mini / 2 : mini);
      if (r > maxi) {
        r = maxi;
        etroit = true;
      }
      if (colonnes[i].largeur != r) change = true;
      colonnes[i].largeur = r;
      // Kept on the field as well, where lire_choix_colonnes finds it when no other widths apply.
      put_prop(description_champ(classe_base, f), IntToEnt(r), sym("taille_doc"));
    } else if (!est_champ_marge(f->nom) && colonnes[i].largeur + 1 < r) {
      etroit = true;
    }
    if (etroit) {
      if (f == sym("nomprenom"))
        nom_etroit = true;
      else
        autre_etroit = true;
      std::string libelle = sans_points_interrogation(
          message_alo(false, get_prop(description_champ(classe_base, f), sym("texte"))));
      if (libelle.empty()) libelle = f->nom;
      liste += (liste.empty() ? majuscule_initiale(texte("col_etroite")) + " : " : ", ") + libelle;
    }
  }
  if (change) {
    enregistrer_colonnes(false);
    // A list's rows keep their height whatever the widths; other documents may break
    // their pages elsewhere, so their page starts are found again.
    if (!est_liste_simple()) {
      debuts_pages_.clear();
      comptage_valide_ = false;
    }
  }
  // 2 when some column other than the full name is too narrow, 1 when only the full name is, 0
  // when all fit.
  etat_ajuster = autre_etroit ? 2 : nom_etroit ? 1 : 0;
  indice_ajuster = texte("ajuste_col") + (liste.empty() ? std::string() : ", " + liste);
}

// Stores the columns and widths for the run and in the model. The model receives copies, because
// each holder frees its own list.
void MoteurDocument::enregistrer_colonnes(bool apres_grille) {
  if (!cle_champs) return;
  Alo* champs = nullptr;
  Alo* tailles = nullptr;
  for (const ColonneDocument& c : colonnes) {
    champs = add(champs, c.champ);
    tailles = add(tailles, IntToEnt(c.largeur));
  }
  put_prop(formats_classe, champs, cle_champs_select);
  put_prop(modele, copylist(champs), sym("champs_info_select"));
  // The model's widths stay as they were on a slide, where they follow the screen, and after a
  // change in the grid made without adjustment.
  if (!(mode_diapo() || (apres_grille && ajustement == 0))) {
    put_prop(formats_classe, tailles, cle_champs_taille);
    put_prop(modele, copylist(tailles), sym("champs_info_taille"));
  } else {
    put_prop(formats_classe, tailles, cle_champs_taille);
  }
}

// The grid shows widths at the zoom percentage, so they are scaled back: 90 pixels at 90 percent
// are stored as 100.
void MoteurDocument::colonnes_changees(const std::vector<ColonneDocument>& grille) {
  colonnes.clear();
  for (const ColonneDocument& c : grille) colonnes.push_back({c.champ, c.largeur * 100 / zoom()});
  enregistrer_colonnes(true);
  reinitialise_et_meme_page();
}

// ---------------------------------------------------------------------------------------
// Printing

void MoteurDocument::imprimer_pages(SurfaceImpression& s, int de, int a) {
  // Prints pages de to a on the surface; a negative a means up to the last. The page size becomes
  // the surface's and stays so afterwards, so the caller lays out again or puts the old size back.
  metriques_imprimante = true;
  pix_cm_imprimante = pix_cm_ecran;  // the canvas draws in reference pixels on every device
  hauteur_page = s.hauteur_cm() - 1.0;
  largeur_page = s.largeur_cm() - 1.0;
  pix_cm = pix_cm_imprimante;
  sur_imprimante = true;
  // The pages are counted once: a job on the size of the last count keeps that count.
  const bool meme_compte = index_pages_utilisable() && !impression_composite && compte_a_jour();
  // Must come after the new page size is set, since it decides where pages end.
  if (!meme_compte) compter_pages();
  if (a < 0) a = nbpages;
  // Back to the first row; with -1 the first page printed is found through the index.
  page_affichee = -1;
  suite_liste = les_entites_a_imp;
  position_groupe = position_groupe_page = 0;
  // A composite job ignores the range and prints the document whole, the loop ending at the test
  // on nbpages.
  for (int i = impression_composite ? 1 : de; impression_composite || i <= a; ++i) {
    page_a_imp = i;
    if (impression_composite && i > nbpages) break;
    // In a composite job every document after the first begins on a new sheet.
    if (impression_composite && compteur_pages > 1) s.nouvelle_page();
    const bool dessinee = affiche_page(s.canevas());
    // A new sheet between two pages, none after the last, which would come out blank.
    if (!impression_composite && i < a) s.nouvelle_page();
    if (dessinee) ++compteur_pages;
  }
  sur_imprimante = false;
}

// Asks for a printer and prints the range chosen. No surface means nothing was printed and gives
// false. An exception is logged and told to the user, and the engine goes back to the screen
// either way.
bool MoteurDocument::imprimer() {
  PlageImpression plage{1, std::max(1, nbpages), 1, std::max(1, nbpages), 1};
  bool fait = false;
  try {
    std::unique_ptr<SurfaceImpression> s = service_impression().imprimante(paysage, plage);
    if (s) {
      imprimer_pages(*s, plage.de, plage.a);
      fait = s->terminer();
    }
  } catch (const std::exception& e) {
    console_log(std::string("documents: printing failed: ") + e.what());
    sur_imprimante = false;
    attention(texte("erreur_imprimante"));
  }
  // The marks follow the real result, so a failed or abandoned job does not mark anything as
  // printed.
  appliquer_marques_impression(fait);
  reinitialise();
  return fait;
}

// Opens the one job shared by several documents. paginer then prints each document opened into it,
// and fin_impression closes it. False when no job was obtained.
bool MoteurDocument::dialogue_impression_composite() {
  PlageImpression plage{1, 100, 1, 100, 1};
  try {
    travail_composite_ = service_impression().imprimante(paysage, plage);
  } catch (const std::exception& e) {
    console_log(std::string("documents: printing failed: ") + e.what());
    travail_composite_.reset();
    attention(texte("erreur_imprimante"));
  }
  return travail_composite_ != nullptr;
}

// Same use as the dialogue above, but into a file, on an A4 sheet turned for landscape.
bool MoteurDocument::travail_composite_pdf(const std::string& chemin) {
  travail_composite_ =
      service_impression().pdf(chemin, paysage ? 29.7 : 21.0, paysage ? 21.0 : 29.7);
  return travail_composite_ != nullptr;
}

// To be called once the job is open and before the first document: it makes opening a document
// print it. The counter starts at 1, which tells imprimer_pages that no new sheet is needed yet.
void MoteurDocument::debut_impression() {
  impression_composite = true;
  compteur_pages = 1;
}

// The flag is cleared first, so documents opened afterwards are shown again, even when there was
// no job.
bool MoteurDocument::fin_impression() {
  impression_composite = false;
  if (!travail_composite_) {
    appliquer_marques_impression(false);
    return false;
  }
  const bool fait = travail_composite_->terminer();
  travail_composite_.reset();
  appliquer_marques_impression(fait);
  return fait;
}

bool MoteurDocument::ecrire_pdf(const std::string& chemin) {
  // Saved because imprimer_pages replaces them with the measures of the file's page.
  const double h = hauteur_page, l = largeur_page;
  const bool metriques = metriques_imprimante;
  // Clears the last write error, so the message below cannot give the reason of an earlier
  // failure.
  noter_erreur_ecriture("");
  const int page = std::max(1, page_affichee);
  std::unique_ptr<SurfaceImpression> s =
      service_impression().pdf(chemin, paysage ? 29.7 : 21.0, paysage ? 21.0 : 29.7);
  bool fait = false;
  if (s) {
    imprimer_pages(*s, 1, -1);
    fait = s->terminer();
  }
  // The user asked for the file: a failure is told, with the file and the reason.
  if (!fait) dire_ecriture_impossible(chemin);
  appliquer_marques_impression(fait);
  // A file is not the printer: the screen keeps its own page. When the file's pages are the
  // screen's (the same size, counted once), that page is drawn again from its start;
  // otherwise the document is laid out again for the screen.
  const bool meme_pages = comptage_valide_ && hauteur_comptee_ == h && largeur_comptee_ == l;
  hauteur_page = h;
  largeur_page = l;
  metriques_imprimante = metriques;
  pix_cm = pix_cm_ecran;
  if (meme_pages && index_pages_utilisable()) {
    // With -1 the page is drawn from its noted start, not from where the file's last page ended.
    page_a_imp = std::max(1, std::min(page, nbpages));
    page_affichee = -1;
    montrer_page(false);
  } else {
    reinitialiser(false);
  }
  return fait;
}

// Writes one page as a picture of the screen's size. Setting page_affichee to -1 forces the page
// to be looked up, and the screen page is drawn again afterwards because both use the same
// position in the rows.
bool MoteurDocument::ecrire_png(const std::string& chemin, int page) {
  page_a_imp = std::max(1, page);
  page_affichee = -1;
  noter_erreur_ecriture("");
  const bool fait = service_impression().png(chemin, largeur_image(), hauteur_image(),
                                             [this](Canevas& c) { affiche_page(c); });
  if (!fait) dire_ecriture_impossible(chemin);
  montrer_page(false);
  return fait;
}

// The single engine, made at first use and not destroyed at exit, so its destructor does not run
// after the objects it would need are gone.
MoteurDocument& moteur_documents() {
  static MoteurDocument* m = new MoteurDocument;
  return *m;
}

}  // namespace valdore

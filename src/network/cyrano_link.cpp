/*
 * Runs the bout dialogue over UDP between the manager and a piste's scoring apparatus. An incoming
 * frame enters at recevoir_message_cyrano, which filters it by competition, piste and sender, then
 * hands INFO to traiter_info, NEXT to cyrano_next and PREV to cyrano_prev. A report is normalised,
 * shown on the piste, checked against the installed bout, copied to the displays, then decided
 * and, at the bout's end, recorded and acknowledged. Outgoing bouts are built by trame_disp from
 * the piste entity's properties. The end-of-relay flag and last end time live in a static map per
 * piste; installer_point_cyrano must have run before anything leaves by UDP.
 */
#include "network/cyrano_link.h"

#include "base/console.h"
#include "base/errors.h"
#include "base/interaction.h"
#include "base/run_log.h"
#include "base/text_helpers.h"
#include "base/texts.h"
#include "competition/current_competition.h"
#include "entities/entity_editing.h"
#include "entities/entity_table.h"
#include "entities/field_values.h"
#include "lang/lists.h"
#include "lang/messages.h"
#include "lang/objects.h"
#include "lang/symbol_lookup.h"
#include "lang/value_printer.h"
#include "network/bout_decision.h"
#include "network/cyrano_frames.h"
#include "network/endpoint.h"
#include "network/result_intake.h"
#include "platform/clock.h"
#include "pools/formula.h"
#include "referees_pistes/apparatus_frames.h"
#include "referees_pistes/match_flow.h"
#include "referees_pistes/piste.h"
#include "referees_pistes/piste_screen.h"
#include "referees_pistes/piste_setup.h"
#include "referees_pistes/piste_substitutes.h"
#include "referees_pistes/piste_table_menus.h"
#include "tables/bout_results.h"
#include "tables/propagation.h"
#include "tables/table_model.h"
#include "tables/table_store.h"

#include <map>

namespace valdore {

namespace {

// Returned by reference so that installer_point_cyrano can assign it. It stays null until then,
// which is why the users of the pointer here test it first; the object pointed to is not owned.
PointReseau*& point() {
  static PointReseau* p = nullptr;
  return p;
}

// Link state of one piste. fin_de_relais is raised by decider_info when a relay ends and lowered
// by NEXT or PREV; heure_fin is the time in milliseconds at which the last bout was recorded, 0
// when there was none.
struct EtatPisteLien {
  bool fin_de_relais = false;
  int64_t heure_fin = 0;
};
// Keyed by the address of the FichePiste, so the state belongs to that very object and not to a
// piste name. operator[] creates a missing entry with the defaults above, and std::map keeps
// references to its entries valid when others are added.
std::map<const FichePiste*, EtatPisteLien>& etats_pistes() {
  static std::map<const FichePiste*, EtatPisteLien> m;
  return m;
}

// A null entity reads as an empty text, so callers can chain lookups without testing each step.
std::string prop(Alo* e, const char* k) { return e ? get_prop_texte(e, sym(k)) : std::string(); }

// A nation, club or other entity shown by its name; a plain value as its text.
std::string nom_de(Alo* v) {
  // Null gives an empty field in the frame instead of a printed null value.
  if (!v) return "";
  if (v->genre() == Genre::objet) return get_prop_texte(v, sym("nom"));
  return AloToTexte(v);
}

// Shortens names to 20 char units; a shorter text passes whole because substr clips the count to
// what remains.
std::string vingt(const std::string& t) { return t.substr(0, 20); }

int64_t maintenant_ms() { return horloge().millisecondes(); }

// Drops one leading victory or defeat letter, in either case: "V5" gives "5", and a bare "D" gives
// an empty text, which score_disp then turns into "0".
std::string sans_lettre(const std::string& score) {
  std::string s = trim_espaces(score);
  if (!s.empty() && (s[0] == 'V' || s[0] == 'D' || s[0] == 'v' || s[0] == 'd')) s.erase(0, 1);
  return s;
}

// A fencer's score as a full DISP gives it: a bout installed before its first touch has scored
// 0 (an empty field would leave the apparatus and the piste displays on the previous bout's
// score).
std::string score_disp(Alo* match, const char* propriete) {
  const std::string s = sans_lettre(prop(match, propriete));
  return s.empty() ? "0" : s;
}

// The network point chooses between direct sending and redirection. The frame is traced even when
// no point is installed, so a trace line alone does not prove that a datagram left.
void envoyer_trame(FichePiste& f, const std::string& trame) {
  Alo* m = f.entite;
  const std::string ip = trim_espaces(prop(m, "Ip"));
  if (point()) point()->envoyer_udp_ou_rediriger(ip, get_prop_entier(m, sym("port")), trame);
  tracer_message_appareil("Cyrano: TO " + ip + " " + trame);
}

// True when the piste is marked as not connected, and then also tells the operator on the console.
// Call it only where a message is wanted: envoyer_hello tests the property itself and stays
// silent.
bool refuse(FichePiste& f) {
  if (get_prop(f.entite, sym("connecte")) != sym("non")) return false;
  console_piste(0, message_args("refus_message", {StrToChaine(f.nom)}));
  return true;
}

// The fencer an apparatus id names, by the identifier the apparatus knows (key or id).
Alo* tireur_par_identifiant(const std::string& id) {
  // The list cells belong to this function and are freed below, while the entities they point to
  // live on. That is why a match leaves the loop with break: returning from inside it would skip
  // liberer_cellules.
  Alo* l = liste_entites(sym("tireur"));
  Alo* trouve = nullptr;
  for (Alo* c = l; c; c = cdr(c)) {
    Alo* x = car(c);
    Alo* v = identifiant_tireur(x);
    if (v && AloToTexte(v) == id) {
      trouve = x;
      break;
    }
  }
  liberer_cellules(l);
  return trouve;
}

// Which competitor of the piste's bout an apparatus id designates: 1, 2 or 0. In a team
// competition a fencer of the competitor's team counts, but the apparatus has the wrong
// fencer: corriger is set so that it gets the bout again without scores.
int competiteur_de(FichePiste& f, const std::string& id, bool& corriger) {
  const std::string i = trim_espaces(id);
  // An empty id must stop here, since it would otherwise compare equal to an empty tireur1 or
  // tireur2 property and designate a competitor.
  if (i.empty()) return 0;
  // Direct match first, by the id sent in the DISP or by the key or id of the competitor's entity.
  // corriger is left untouched here because the apparatus already has the right fencer.
  for (int k = 1; k <= 2; ++k) {
    const std::string n = std::to_string(k);
    Alo* e = get_prop(f.entite, sym(("entite" + n).c_str()));
    if (i == prop(f.entite, ("tireur" + n).c_str()) ||
        (e && (i == prop(e, "cle") || i == prop(e, "id"))))
      return k;
  }
  // In an individual competition an unknown id is final; the team fallback below would have no
  // meaning.
  if (est_individuelle()) return 0;
  Alo* x = tireur_par_identifiant(i);
  Alo* equipe = x ? get_prop(x, sym("equipe")) : nullptr;
  if (!equipe) return 0;
  for (int k = 1; k <= 2; ++k) {
    Alo* e = get_prop(f.entite, sym(("entite" + std::to_string(k)).c_str()));
    // Compares the team entities by pointer, so both fencers must refer to the same team object.
    if (e && get_prop(e, sym("equipe")) == equipe) {
      tracer_dvpt("%%% Cyrano message: bad ID/key of fencer, correct team: CORRECTING");
      corriger = true;
      return k;
    }
  }
  return 0;
}

// Reports a frame with a shape error: traced at the network point and on the piste, with the error
// mark shown.
void signaler_erreur_info(FichePiste& f, const std::string& msg, const std::string& trame) {
  const std::string ligne = msg + " : message = " + trame + " IP = " + prop(f.entite, "Ip");
  if (point()) point()->tracer_cyrano(ligne);
  tracer_message_piste("T", ligne);
  f.erreur_visible = true;
  afficher_erreur_appareil(f.entite, true);
  EtatLienCyrano& s = etat_lien_cyrano();
  // The counter is tested before it is incremented, so the summary line comes with the 101st error
  // (counter at 100), then the 201st, and not with the first one.
  if (s.erreurs_info > 0 && s.erreurs_info % 100 == 0)
    tracer_message_piste("T",
                         "ZZZZZZZZZ >>>> " + std::to_string(s.erreurs_info) + " Cyrano ERRORS");
  ++s.erreurs_info;
}

// Reports a well-formed frame that does not fit the piste's bout. verdict is compared with "BAD
// FENCERS" below to choose the text, so the callers' literals must keep that exact spelling.
void signaler_info_incorrect(FichePiste& f, const std::string& genre, const std::string& msg,
                             const std::string& trame, const std::string& verdict,
                             const TrameCyrano& t) {
  tracer_message_piste(genre, msg + " : message = " + trame + " IP = " + prop(f.entite, "Ip"));
  f.erreur_visible = true;
  afficher_erreur_appareil(f.entite, true);
  // A value made of digits alone is a pool number and gets the pool wording; anything else, an
  // empty text included, is shown as it came.
  const std::string pt =
      t.g.poul_tab.find_first_not_of("0123456789") == std::string::npos && !t.g.poul_tab.empty()
          ? message_args("poule_no", {StrToChaine(t.g.poul_tab)})
          : t.g.poul_tab;
  // Kept on the piste until the next INFO with a usable shape clears it. For wrong fencers it
  // gives the names and nations the apparatus sent, otherwise the phase, so the operator sees what
  // the apparatus believes it is running.
  f.derniere_erreur =
      verdict + " " + texte_maj("APP") + ": " +
      (verdict == "BAD FENCERS"
           ? pt + " " + texte("match_no") + t.g.match + " - " + t.droite.nom + " " +
                 t.droite.nation + " / " + t.gauche.nom + " " + t.gauche.nation
           : "phase " + t.g.phase + " - " + pt + " " + texte("match_no") + t.g.match);
}

// Makes an empty value visible in a message instead of leaving a gap.
std::string arg(const std::string& t) { return t.empty() ? "*NIL*" : t; }

// Records the bout the apparatus ended, with its decision: true when the result list holds
// the winner.
bool enregistrer_fin(FichePiste& f, const Decision& d, int sd, int sg) {
  // Without a bout list nothing can be recorded; bout_termine turns this false into a NAK.
  if (!f.liste_match) return false;
  // The decision speaks of right and left, the result list of competitors 1 and 2. With the sides
  // swapped, competitor 1 stands on the left, so s1 takes the left status.
  const std::string s1 = f.inverse ? d.statut_g : d.statut_d,
                    s2 = f.inverse ? d.statut_d : d.statut_g;
  Alo* c1 = nieme(f.liste_match, 0);
  Alo* c2 = nieme(f.liste_match, 1);
  auto retrait = [](const std::string& s) { return s == "A" || s == "E" || s == "F"; };
  if (retrait(s1) || retrait(s2)) {
    // A withdrawal in the tables: the other side goes on whatever the touches.
    if (!f.objet_tableau) return false;
    // Pool withdrawals do not get this far, as refus_decision has answered them. If both sides
    // carry a withdrawal letter, k is 0 and competitor 1 is treated as the one who withdrew.
    const LettresSaisie l = lettres_saisie();
    const int k = retrait(s1) ? 0 : 1;
    const std::string s = k == 0 ? s1 : s2;
    const char lettre = s == "A" ? l.abandon : s == "E" ? l.exclusion : l.forfait;
    // The withdrawal is written as if the operator had typed the configured letter, so it goes
    // through the same reading as a typed score.
    const ScoreLu lu = lire_score_tableau(std::string(1, lettre), touches_limite_tableau());
    set_nieme(f.liste_match, M_RESULTAT1 + k, lu.valeur);
    // The remaining competitor keeps the touches actually scored. With competitor 1 withdrawing (k
    // = 0) and the sides not swapped, competitor 2 is on the left and gets sg; swapped, sd.
    set_nieme(f.liste_match, M_RESULTAT1 + 1 - k,
              IntToEnt(k == 0 ? (f.inverse ? sd : sg) : (f.inverse ? sg : sd)));
    set_nieme(f.liste_match, M_VAINQUEUR, k == 0 ? c2 : c1);
    changer_statut(k == 0 ? c1 : c2, sym(s == "A"   ? "abandon"
                                         : s == "E" ? "exclusion"
                                                    : "forfait"));
    tracer_dvpt("Application de Abandon/exclusion, ma=" + AloToTexte(f.liste_match));
    // The date is stored in days: milliseconds divided by 86400000, the number of milliseconds in
    // a day.
    if (f.objet_match)
      put_prop(f.objet_match,
               nouveau_decimal(static_cast<double>(horloge().maintenant().en_millisecondes()) /
                               86400000.0),
               sym("DateModif"));
    // The list must already hold results and winner at this point, because propagation works from
    // the finished bout f.numero of this table.
    remettre_en_cours(f.objet_tableau);
    tableau_modifie(f.objet_tableau, "enregistrerMatchTermine");
    propage_resultat(f.objet_tableau, f.numero, false);
    return nieme(f.liste_match, M_VAINQUEUR) != nullptr;
  }
  // The winner by the scores, a tie by the priority the apparatus gave.
  const bool droite = d.statut_d == "V";
  // Keeps the winning side, "1" for right and "2" for left, before the recording call, so that a
  // tie can be settled. The scores themselves were put in f by decider_info.
  f.priorite_gardee = droite ? "1" : "2";
  if (!enregistrerMatchTermine(f, false, false)) return false;
  Alo* v = nieme(f.liste_match, M_VAINQUEUR);
  // The winner the apparatus named, as a competitor: right wins and sides not swapped gives c1,
  // right wins and sides swapped gives c2. A recorded winner that differs counts as a failure, so
  // the apparatus gets NAK and not ACK.
  Alo* attendu = droite != f.inverse ? c1 : c2;
  return v == attendu;
}

}  // namespace

// Function-local static: one set of options shared by the whole program, created on first use and
// changed through the reference.
OptionsCyrano& options_cyrano() {
  static OptionsCyrano o;
  return o;
}
// Counters and the in-progress flag of the link, shared by all pistes.
EtatLienCyrano& etat_lien_cyrano() {
  static EtatLienCyrano e;
  return e;
}
void installer_point_cyrano(PointReseau* p) { point() = p; }
PointReseau* point_cyrano() { return point(); }
// Returns a reference, so callers assign through it: fin_de_relais(f) = false lowers the flag.
// Merely reading it creates the piste's entry with false.
bool& fin_de_relais(FichePiste& f) { return etats_pistes()[&f].fin_de_relais; }
// Written by bout_termine and read by cyrano_prev to limit how long a finished bout can be
// reopened.
int64_t& heure_fin_precedent(FichePiste& f) { return etats_pistes()[&f].heure_fin; }

// ---- sending ----

std::string trame_disp(FichePiste& f, bool avec_scores, const std::string& chrono) {
  // Builds the DISP from the piste entity's properties and not from the result list, so these must
  // be up to date before the call.
  Alo* m = f.entite;
  TrameCyrano t;
  t.tag = version_efp();
  t.commande = "DISP";
  t.g.piste = prop(m, "piste");
  t.g.competition = id_reseau_courant();
  t.g.phase = std::to_string(tour_courant());
  t.g.poul_tab = prop(m, "PoulTab");
  t.g.match = prop(m, "numero");
  std::string r = prop(m, "round");
  // The round property carries a letter before its digit, and the frame takes the second character
  // alone: "R3" gives "3". A one-character value passes as it is.
  t.g.round = r.size() > 1 ? r.substr(1, 1) : r;
  t.g.heure = prop(m, "heure");
  // An empty chrono means a bout starting afresh, so the default duration is sent; cyrano_prev
  // passes f.chrono to keep the time shown.
  t.g.chrono = chrono.empty() ? duree_match_defaut() : chrono;
  t.g.type = est_individuelle() ? "I" : "T";
  const std::string arme = lettre_arme();
  // A blank stands in for an unknown weapon, so the field is not empty.
  t.g.arme = arme.empty() ? " " : arme;
  t.g.priorite = "N";
  Alo* arbitre = get_prop(m, sym("arbitre"));
  // The referee's three fields stay empty unless the property really holds an entity.
  if (arbitre && arbitre->genre() == Genre::objet) {
    t.g.arbitre_id = prop(arbitre, "cle");
    t.g.arbitre_nom = vingt(prop(arbitre, "nom"));
    t.g.arbitre_nation = nom_de(get_prop(arbitre, sym("nation1")));
  }
  const bool tl = options_cyrano().cyrillique;
  for (int k = 1; k <= 2; ++k) {
    const std::string n = std::to_string(k);
    // Competitor 1 goes to the right block unless the piste is swapped: k = 1 with inverse false
    // gives true, k = 2 with inverse true gives true as well. Each block is therefore filled
    // exactly once.
    const bool droite = (k == 1) != f.inverse;
    TireurCyrano& x = droite ? t.droite : t.gauche;
    x.id = prop(m, ("tireur" + n).c_str());
    x.nom = vingt(prop(m, ((tl ? "nom" + n + "_TL" : "nom" + n)).c_str()));
    x.nation = nom_de(get_prop(m, sym((tl ? "nat" + n + "_TL" : "nat" + n).c_str())));
    x.score = score_disp(m, ("score" + n).c_str());
    x.statut = "U";
    Alo* cartons = get_prop(m, sym(("carton" + n).c_str()));
    // Elements 0 and 1 of the card list are the yellow and red counts; niveau_cartons below reads
    // the P-card counters from the same list.
    x.jaune = std::to_string(entier_trame(AloToTexte(nieme(cartons, 0))));
    x.rouge = std::to_string(entier_trame(AloToTexte(nieme(cartons, 1))));
    x.lampe = x.blanche = x.medical = "0";
    x.reserve = "N";
    x.pcarte = std::to_string(niveau_cartons(cartons));
  }
  // Without scores the short form is composed, which leaves out the score, card and lamp fields
  // set above.
  return composer_trame(t, cyrano_v11(), !avec_scores);
}

void envoyer_disp(FichePiste& f, bool avec_scores, const std::string& chrono) {
  Alo* m = f.entite;
  // A piste without an address is skipped silently, and its displays then get nothing either.
  if (!competition_ouverte() || !m || trim_espaces(prop(m, "Ip")).empty()) return;
  const std::string trame = trame_disp(f, avec_scores, chrono);
  // Comes before both sendings: a piste marked as not connected sends nothing to the apparatus and
  // no copy to the displays.
  if (refuse(f)) return;
  envoyer_trame(f, trame);
  Alo* e1 = get_prop(m, sym("entite1"));
  Alo* e2 = get_prop(m, sym("entite2"));
  const std::string club1 = nom_de(get_prop(e1, sym("club1"))),
                    club2 = nom_de(get_prop(e2, sym("club1")));
  // Clubs and scores are given right side first, so both pairs are exchanged when the piste is
  // swapped, as the fencer blocks of the frame already are.
  envoyer_a_afficheurs_piste(f, trame, f.inverse ? club2 : club1, f.inverse ? club1 : club2,
                             score_disp(m, f.inverse ? "score2" : "score1"),
                             score_disp(m, f.inverse ? "score1" : "score2"));
  infos_piste_texte(f, false, chrono);
}

// Restarts the exchange as for a new bout: the sending time is noted, and the reception time and
// HELLO count go back to zero before the frame leaves, so that an answer is counted from this
// DISP.
void renvoyer_disp(FichePiste& f, const std::string& chrono) {
  f.heure_disp = maintenant_ms();
  f.heure_reception = 0;
  f.hello_depuis_disp = 0;
  envoyer_disp(f, true, chrono);
}

// Tests the same conditions as the other sendings, but without the console message of refuse.
void envoyer_hello(FichePiste& f) {
  if (!competition_ouverte() || trim_espaces(prop(f.entite, "Ip")).empty() ||
      get_prop(f.entite, sym("connecte")) == sym("non"))
    return;
  envoyer_trame(f, trame_courte(version_efp(), "HELLO", f.nom, id_reseau_courant()));
}

void envoyer_ack(FichePiste& f) {
  if (!competition_ouverte() || refuse(f)) return;
  envoyer_trame(f, trame_courte(version_efp(), "ACK", f.nom, id_reseau_courant()));
}

void envoyer_nak(FichePiste& f) {
  if (refuse(f)) return;
  envoyer_trame(f, trame_courte(version_efp(), "NAK", f.nom, id_reseau_courant()));
}

// ---- copies for the piste displays ----

std::string copie_afficheurs(FichePiste& f, const std::string& texte, const std::string& club_d,
                             const std::string& club_g, const std::string& score_d) {
  std::string r = texte;
  // Three closing signs mark a frame with a general block and two fencer blocks, with or without
  // scores. Short frames have one and are not extended.
  if (std::count(r.begin(), r.end(), '%') == 3) {
    if (options_cyrano().clubs) {
      TrameCyrano t;
      if (lire_trame(r, t)) {
        // The nation is field 3 of each fencer block.
        auto remplacer = [&](int bloc, const std::string& club) {
          // A fencer without a club keeps the nation already in the frame.
          if (club.empty()) return;
          size_t p = 0;
          // Positions are searched again on every call, so the right block's new length does not
          // disturb the left one. For block 1, p passes the first "%", then three "|": after the
          // first stands the id, after the second the name, after the third the nation, which is
          // replaced up to the next "|".
          for (int k = 0; k < bloc; ++k) p = r.find('%', p) + 1;
          for (int k = 0; k < 3; ++k) p = r.find('|', p) + 1;
          const size_t fin = r.find('|', p);
          if (fin != std::string::npos) r.replace(p, fin - p, valeur_cyrano(club));
        };
        remplacer(1, club_d);
        remplacer(2, club_g);
      }
    }
    Alo* m = f.entite;
    const std::string pt = prop(m, "PoulTab");
    if (!pt.empty()) {
      // Digits alone mean a pool; any other value is the name of a table.
      const bool poule = pt.find_first_not_of("0123456789") == std::string::npos;
      Alo* s1 = get_prop(m, sym("tir1Suiv"));
      Alo* s2 = get_prop(m, sym("tir2Suiv"));
      // In an individual pool the two next fencers are appended, each as a block of name, cut to
      // 10 char units, and nation. Both must be entities; if one is missing, the placeholders
      // below are sent.
      if (poule && est_individuelle() && s1 && s2 && s1->genre() == Genre::objet &&
          s2->genre() == Genre::objet) {
        auto bloc = [](Alo* e) {
          return valeur_cyrano(nom_de(get_prop(e, sym("nom")))).substr(0, 10) + "|" +
                 valeur_cyrano(nom_de(get_prop(e, sym("nation1")))) + "|%|";
        };
        r += bloc(s1) + bloc(s2);
      } else if (!(poule && !est_individuelle())) {
        // Placeholder blocks keep the number of blocks the same when the next fencers are not
        // known. In a table, the block with the phase name comes after them. A team pool gets no
        // extra block at all.
        std::string b1 = "-|-|%|", b2 = "-|-|%|";
        (void)score_d;
        r += b1 + b2;
        if (!poule) {
          Alo* tab = get_prop(m, sym("PoulTab"));
          r += "|" + valeur_cyrano(nom_phase_tableau(tab)) + "|%|";
        }
      }
    }
  }
  // Length and checksum are computed on the text before this suffix is added, so a receiver must
  // remove the suffix before checking. This must stay the last change made to the text.
  if (options_cyrano().checksum)
    r += "|length=" + std::to_string(r.size()) +
         "|checksum=" + std::to_string(somme_octets_2048(r)) + "|";
  return r;
}

void envoyer_a_afficheurs_piste(FichePiste& f, const std::string& texte, const std::string& club_d,
                                const std::string& club_g, const std::string& score_d,
                                const std::string&) {
  if (!competition_ouverte()) return;
  const std::string sortie = trim_espaces(prop(f.entite, "IpSortie"));
  if (sortie.empty()) return;
  const std::string copie = copie_afficheurs(f, texte, club_d, club_g, score_d);
  size_t debut = 0;
  // Walks a list of destinations separated by "+", each "address:port". A list with two of them
  // takes two turns; the turn that finds no further "+" ends the loop.
  for (;;) {
    const size_t plus = sortie.find('+', debut);
    const std::string item =
        sortie.substr(debut, plus == std::string::npos ? std::string::npos : plus - debut);
    const size_t dp = item.find(':');
    const std::string a = trim_espaces(item.substr(0, dp));
    const std::string p =
        dp == std::string::npos ? "" : trim_espaces(item.substr(dp + 1)).substr(0, 255);
    // At most five digits, so std::stoi cannot overflow. An item without ":" has an empty port and
    // is skipped without stopping the others.
    const bool chiffres =
        !p.empty() && p.size() <= 5 && p.find_first_not_of("0123456789") == std::string::npos;
    // Sending to this program's own address and port would bring its own frame back as input, so
    // that destination is reported and skipped.
    if (point() && chiffres && std::stoi(p) == point()->port() && point()->adresse_locale(a)) {
      console_piste(0, "Error, sending to a Lumora which is this Valdore");
    } else if (ip_valide(a) && chiffres) {
      const std::string ligne = "To Lumora " + a + ":" + p + " " + texte_lisible(copie);
      if (options_cyrano().log_lumora) console_log(ligne);
      if (options_cyrano().trace_lumora) console_piste(0, ligne);
      if (point()) point()->envoyer_udp(a, std::stoi(p), copie);
    }
    if (plus == std::string::npos) break;
    debut = plus + 1;
  }
}

// Sends a text with no clubs: copie_afficheurs then leaves the nations as they are.
void envoyer_aux_afficheurs(FichePiste& f, const std::string& texte) {
  envoyer_a_afficheurs_piste(f, texte, "", "", "", "");
}

// ---- intake ----

void recevoir_message_cyrano(const std::string& trame, const std::string& adresse) {
  if (!competition_ouverte()) return;
  EtatLienCyrano& s = etat_lien_cyrano();
  if (s.simulation) ++s.trames_simulees;
  // One frame is handled at a time. A frame that comes in during the handling of another is
  // dropped, not queued; a lost report comes back because the apparatus repeats it until answered.
  if (s.en_cours) {
    if (s.simulation) ++s.trames_perdues;
    return;
  }
  s.en_cours = true;
  const int64_t debut = maintenant_ms();
  try {
    const std::string commande = mot_commande(champ_cyrano(trame, 3));
    // A HELLO is neither traced nor handled here.
    if (commande != "HELLO") {
      tracer_message_appareil("Cyrano: FROM " + adresse + " " + trame);
      const std::string piste = minuscule_trim(champ_cyrano(trame, 4));
      const std::string code = minuscule_trim(champ_cyrano(trame, 5));
      TFicheEntites* table = table_pistes();
      // f is null both when no piste has that name and when the piste has no record; the two cases
      // share one message below.
      Alo* m = table ? piste_par_nom(*table, piste, true) : nullptr;
      FichePiste* f = m ? fiche_de_piste(m) : nullptr;
      // The competition is checked before the piste, since a frame from another competition may
      // well name a piste that exists here. An empty code is refused too.
      if (code.empty() || code != minuscule_trim(id_reseau_courant())) {
        tracer_message_piste("", "Message for another competition: " + code);
      } else if (!f) {
        tracer_message_piste("", "Piste " + piste + " is not connected");
      } else {
        // Only the piste's own apparatus speaks for it (through a relay instance, this computer).
        const std::string ip = trim_espaces(prop(m, "Ip"));
        const bool relais =
            point() && (point()->port_relais_sortie >= 0 || point()->redirection_entree_active);
        // The sender must be the address configured for the piste. With a relay in use, frames are
        // passed on by this computer, so its own addresses are accepted as well.
        if (adresse != ip && !(relais && point()->adresse_locale(adresse))) {
          tracer_message_piste("T", "Cyrano: " + commande + " for piste " + piste +
                                        " refused from " + adresse + " (the piste's apparatus is " +
                                        ip + ")");
        } else {
          put_prop(m, nullptr, sym("actif"));
          // Noted before the command is handled, because a NEXT may end in renvoyer_disp, which
          // sets it back to 0 for the new bout.
          f->heure_reception = maintenant_ms();
          if (commande == "INFO") {
            traiter_info(*f, trame);
          } else if (commande == "NEXT") {
            // In the other modes the apparatus does not advance the bout: the request is shown and
            // the operator decides.
            if (f->mode_suivant == "Automatique" || f->mode_suivant == "automatiqueSansNext")
              cyrano_next(*f);
            else
              console_piste(0, message_args("Demande_suivant", {StrToChaine(f->nom)}));
          } else if (commande == "PREV") {
            cyrano_prev(*f);
          }
        }
      }
    }
  } catch (const std::exception& e) {
    // The exception must stop here: if it went further, en_cours would stay true and every later
    // frame would be dropped.
    noter_exception_avalee("recevoir_message_cyrano: " + std::string(e.what()));
  }
  s.en_cours = false;
  s.millisecondes += maintenant_ms() - debut;
}

bool match_continuable(FichePiste& f, bool messages) {
  // Lets the same test serve silently, as NEXT and PREV do with messages set to false, or with an
  // explanation on the console.
  auto dire = [&](const char* k) {
    if (messages) console_piste(0, message_args(k, {StrToChaine(f.nom)}));
  };
  if (en_phase_poules()) {
    if (!f.poule || !f.liste_match) return dire("bad_match_rien"), false;
    // An empty cell or the symbol "c" means no result yet; any other content counts as decided.
    // One decided cell out of the two is enough to call the pool bout finished.
    auto decide = [](Alo* c) {
      Alo* s = car(c);
      return s && s != sym("c");
    };
    if (decide(f.cellule_ij) || decide(f.cellule_ji)) return dire("bad_match_fini"), false;
    return true;
  }
  if (!f.tableau || !f.liste_match) return dire("bad_match_rien"), false;
  // In a table the bout is over as soon as the list names a winner.
  if (nieme(f.liste_match, M_VAINQUEUR)) return dire("bad_match_fini"), false;
  return true;
}

// Three outcomes: a team relay has ended and the next one starts; the bout is still open and its
// DISP is sent again; or it is finished or missing and the next bout of the pool or table is
// launched.
void cyrano_next(FichePiste& f) {
  if (!competition_ouverte()) return;
  fixer_mode_piste(f, true);
  if (match_continuable(f, false)) {
    // All three conditions are needed. Without the end-of-relay flag, a repeated NEXT would skip a
    // relay; at the last relay, f.round equals borne_rounds() and there is no further one.
    if (!est_individuelle() && f.round < borne_rounds() && fin_de_relais(f)) {
      RoundSuivant(f);
      f.rafraichir();
      memoriser_etat_match(f);
    }
    if (fin_de_relais(f)) tracer_dvpt("EndOfRound:=false");
    // Lowered before the DISP goes out, since info_ignoree drops a team apparatus' reports as long
    // as it is raised.
    fin_de_relais(f) = false;
    renvoyer_disp(f);
    return;
  }
  fin_de_relais(f) = false;
  // Pools and tables choose their next bout by different rules, hence the two calls.
  if (en_phase_poules())
    lancer_match_suivant_poule(f);
  else
    lancer_match_suivant(f, false);
}

void cyrano_prev(FichePiste& f) {
  if (!competition_ouverte()) return;
  fixer_mode_piste(f, true);
  if (!est_individuelle() && match_continuable(f, false) && (f.round > 1 || fin_de_relais(f))) {
    // With the relay just ended and NEXT not yet given, the current relay is simply reopened and
    // f.round does not move. With relay 4 under way, PREV goes back to relay 3.
    if (!fin_de_relais(f)) round_precedent(f);
    f.rafraichir();
    memoriser_etat_match(f);
    tracer_dvpt("EndOfRound:=false");
    fin_de_relais(f) = false;
    renvoyer_disp(f, f.chrono);
    return;
  }
  const int64_t fin = heure_fin_precedent(f);
  // Going back to the previous bout is allowed for 180000 ms, three minutes, after its end and
  // only while no bout is running. match_precedent acts on the piste, so it must stay last in this
  // chain of conditions.
  if (fin > 0 && maintenant_ms() - fin < 180000 && !f.match_en_cours() && match_precedent(f, false))
    return;
  // Nothing could be reopened, so the mode set at the start is withdrawn.
  fixer_mode_piste(f, false);
}

// ---- INFO ----

namespace {

// The frame in its normal shape, its shape errors and warnings reported; empty when dropped.
std::string forme_info(FichePiste& f, const std::string& brute) {
  std::string lignes;
  // The normaliser returns the usable frame and, in lignes, one notice per line: a class letter, a
  // separator character, then the text.
  const std::string trame = normaliser_info(brute, options_cyrano().doublons, lignes);
  size_t debut = 0;
  while (debut < lignes.size()) {
    const size_t fin = lignes.find('\n', debut);
    const std::string l = lignes.substr(debut, fin - debut);
    debut = fin + 1;
    if (l.size() < 2) continue;
    // Class "E" goes through the error report with its counter and mark; other classes are only
    // traced. A notice does not drop the frame by itself, an empty returned text does.
    if (l[0] == 'E')
      signaler_erreur_info(f, l.substr(2), brute);
    else
      tracer_message_piste(std::string(1, l[0]), l.substr(2));
  }
  return trame;
}

// The last notice of a change to a finished bout, by piste: an apparatus repeats its report
// until answered, and the operator is told once.
std::map<std::string, std::string>& derniers_avis_match_fini() {
  // Keyed by piste name and holding the last text shown, so a different finished bout on the same
  // piste gives a new notice.
  static std::map<std::string, std::string> m;
  return m;
}

// A report for a bout that already has its winner, or a team piste waiting for NEXT after a
// relay: nothing is done (true). The first is told on the console and in the report window.
bool info_ignoree(FichePiste& f) {
  if (f.liste_match && nieme(f.liste_match, M_VAINQUEUR)) {
    // The error mark is renewed on each repeat; the comparison below limits only the console and
    // report texts.
    f.erreur_visible = true;
    afficher_erreur_appareil(f.entite, true);
    const std::string avis =
        texte_modif_match_fini("CYRANO", false, f.tableau, nieme(f.liste_match, M_TIREUR2),
                               nieme(f.liste_match, M_TIREUR1), f.numero_poule, tour_courant());
    std::string& dernier = derniers_avis_match_fini()[f.nom];
    if (avis != dernier) {
      dernier = avis;
      console_et_piste(0, avis);
      ajouter_texte_aide(avis);
      montrer_rapport();
    }
    return true;
  }
  if (!est_individuelle() && fin_de_relais(f)) {
    tracer_message_piste("T", "Cyrano message when EndOfRound=true - nothing done");
    return true;
  }
  return false;
}

// The apparatus' displays go to the piste at once: round, chrono, priority, state, scores,
// cards (unless the piste manages them) and lamps.
void appliquer_affichages(FichePiste& f, const TrameCyrano& t) {
  // The frame carries the bare number, the piste a letter before it: "2" becomes "P2" in an
  // individual competition and "R2" in a team one.
  fixer_round(f, std::string(est_individuelle() ? "P" : "R") + t.g.round);
  bool ch_chrono = false, ch_prio = false, ch_etat = false, ch_lampes = false, ch_cartons = false;
  fixer_chrono(f, t.g.chrono, ch_chrono);
  fixer_priorite(f, t.g.priorite, ch_prio);
  fixer_etat_appareil(f, f.entite, t.g.etat, ch_etat);
  // Scores are kept here by side, as texts for display. The numeric scores that count are set
  // later, in decider_info, once the bout has been verified.
  f.score_app_d = t.droite.score;
  f.score_app_g = t.gauche.score;
  f.victoire_d.clear();
  f.victoire_g.clear();
  // When the piste manages the cards, cartons_de_la_piste shows them instead; applying the
  // apparatus' values here would overwrite the operator's.
  if (!f.cartons_manuels) {
    fixer_carton_jaune_droite(f, t.droite.jaune, ch_cartons);
    fixer_carton_rouge_droite(f, t.droite.rouge, ch_cartons);
    fixer_carton_jaune_gauche(f, t.gauche.jaune, ch_cartons);
    fixer_carton_rouge_gauche(f, t.gauche.rouge, ch_cartons);
  }
  fixer_lampe_verte(f, t.droite.lampe, ch_lampes);
  fixer_lampe_blanche_droite(f, t.droite.blanche, ch_lampes);
  fixer_lampe_rouge(f, t.gauche.lampe, ch_lampes);
  fixer_lampe_blanche_gauche(f, t.gauche.blanche, ch_lampes);
}

// An apparatus that waits without the piste's bout (or a piste without a bout): the operator
// is told to call the match with NEXT. True when the handling goes on.
bool apparatus_sur_le_match(FichePiste& f, const TrameCyrano& t, const std::string& S,
                            const std::string& trame) {
  Alo* m = f.entite;
  const bool pas_de_match = prop(m, "PoulTab").empty();
  // In the waiting state an apparatus lacking its phase, pool or table, or a fencer id has not
  // loaded a bout. On a piste that has one, the operator is told; on an empty piste nothing is
  // said.
  if (S == "W" &&
      (t.g.phase.empty() || t.g.poul_tab.empty() || t.droite.id.empty() || t.gauche.id.empty())) {
    if (!pas_de_match) {
      const std::string x = "Apparatus of piste " + f.nom +
                            " is not running the match - CALL THE MATCH with NEXT on piste " +
                            f.nom;
      tracer_message_piste("T", x + " : message = " + trame + " IP = " + prop(m, "Ip"));
      f.derniere_erreur = x;
    }
    return false;
  }
  // A waiting apparatus with complete fields goes on to the detailed checks. In any other state
  // the piste must have a bout to compare with.
  return S == "W" || !pas_de_match;
}

// The frame must be the bout installed on the piste: phase, pool or table, match, the
// competition. False (reported) when it is not.
bool verifier_match_info(FichePiste& f, const TrameCyrano& t, const std::string& trame) {
  Alo* m = f.entite;
  // Each failed check reports and returns false, so the first difference found is the one shown to
  // the operator.
  auto mauvais = [&](const std::string& msg) {
    signaler_info_incorrect(f, "W", msg, trame, "BAD MATCH", t);
    return false;
  };
  const std::string propre = id_reseau_courant();
  if (t.g.phase.empty())
    return mauvais(message_args("champ_piste_vide", {StrToChaine(f.nom), StrToChaine("Phase")}));
  if (t.g.poul_tab.empty())
    return mauvais(message_args("champ_piste_vide", {StrToChaine(f.nom), StrToChaine("PoulTab")}));
  if (t.g.match.empty())
    return mauvais(message_args("champ_piste_vide", {StrToChaine(f.nom), StrToChaine("Numero")}));
  // Compared without case or surrounding blanks, as on reception.
  if (minuscule_trim(t.g.competition) != minuscule_trim(propre))
    return mauvais(message_args("bad_compe", {StrToChaine(f.nom), StrToChaine(arg(t.g.competition)),
                                              StrToChaine(arg(propre))}));
  // Compared as numbers, so "02" and "2" can name the same phase; the match number further down is
  // compared as text.
  if (entier_trame(t.g.phase) != tour_courant())
    return mauvais(message_args(
        "bad_phase", {StrToChaine(f.nom), StrToChaine(t.g.phase), IntToEnt(tour_courant())}));
  if (minuscule_trim(t.g.poul_tab) != minuscule_trim(prop(m, "PoulTab")))
    return mauvais(message_args(
        en_phase_poules() ? "bad_poule" : "bad_tableau",
        {StrToChaine(f.nom), StrToChaine(t.g.poul_tab), StrToChaine(prop(m, "PoulTab"))}));
  if (trim_espaces(t.g.match) != prop(m, "numero"))
    return mauvais(message_args(
        "bad_match", {StrToChaine(f.nom), StrToChaine(t.g.match), StrToChaine(prop(m, "numero"))}));
  return true;
}

// Which competitor stands in each block (cd right, cg left); false (reported) when the two
// ids are not the bout's competitors. The piste's sides follow the apparatus; an apparatus
// on the wrong fencer of the right team gets the bout again, without scores.
bool apparier_tireurs(FichePiste& f, const TrameCyrano& t, const std::string& trame, int& cd,
                      int& cg) {
  // Clears a request left by an earlier frame, so that only this frame can cause the DISP below.
  put_prop(f.entite, nullptr, sym("renvoyer_disp"));
  bool corriger = false;
  cd = competiteur_de(f, t.droite.id, corriger);
  cg = competiteur_de(f, t.gauche.id, corriger);
  // One block must be competitor 1 and the other competitor 2. Results 1 and 1, as with two
  // fencers of the same team, are refused just like an unknown id (0).
  if (!((cd == 1 && cg == 2) || (cd == 2 && cg == 1))) {
    signaler_info_incorrect(f, "T",
                            message_args("bad_tireur", {StrToChaine(f.nom)}) +
                                " Right=" + t.droite.id + "/" + t.droite.nom +
                                " Left=" + t.gauche.id + "/" + t.gauche.nom,
                            trame, "BAD FENCERS", t);
    return false;
  }
  if (corriger) put_prop(f.entite, sym("vrai"), sym("renvoyer_disp"));
  // The apparatus shows competitor 2 on the right: the piste follows it.
  const bool inverse_app = cd == 2;
  // Done before the DISP below, so that the frame sent back already has the sides the apparatus
  // uses.
  if (f.inverse != inverse_app) {
    f.inverse = inverse_app;
    afficher_match_piste(f, false);
  }
  if (get_prop(f.entite, sym("renvoyer_disp")) == sym("vrai")) {
    console_log("L'appareil de piste n'est pas sur le bon tireur, on envoie un DISP sans scores");
    envoyer_disp(f, false);
  }
  return true;
}

// The card lists of the bout's competitors as the piste manages them: yellow, red, and the
// three P-card counters; "0" where a list is short.
struct CartonsListe {
  // The defaults are texts because they go straight into frame fields.
  std::string jaune = "0", rouge = "0", p1 = "0", p2 = "0", p3 = "0";
};
CartonsListe cartons_de(Alo* liste) {
  // Missing elements give "0"; others pass through a number, so that the field holds digits
  // whatever the list contained. Element 2 is not read.
  auto el = [&](int k) {
    Alo* v = nieme(liste, k);
    return v ? std::to_string(entier_trame(AloToTexte(v))) : std::string("0");
  };
  CartonsListe c;
  c.jaune = el(0);
  c.rouge = el(1);
  c.p1 = el(3);
  c.p2 = el(4);
  c.p3 = el(5);
  return c;
}

// When the piste manages the cards, the copy carries the piste's card lists (the right block
// gets the list of the competitor standing there) and the piste shows them; the P-card
// levels go to the piste (version 1.0: none).
void cartons_de_la_piste(FichePiste& f, TrameCyrano& c, int cd) {
  if (f.cartons_manuels) {
    // cd is the competitor on the right: with cd = 2, the right block takes carton2 and the left
    // one carton1.
    const CartonsListe d = cartons_de(get_prop(f.entite, sym(cd == 1 ? "carton1" : "carton2")));
    const CartonsListe g = cartons_de(get_prop(f.entite, sym(cd == 1 ? "carton2" : "carton1")));
    c.droite.jaune = d.jaune;
    c.droite.rouge = d.rouge;
    c.gauche.jaune = g.jaune;
    c.gauche.rouge = g.rouge;
    bool change = false;
    fixer_carton_jaune_droite(f, d.jaune, change);
    fixer_carton_rouge_droite(f, d.rouge, change);
    fixer_carton_jaune_gauche(f, g.jaune, change);
    fixer_carton_rouge_gauche(f, g.rouge, change);
    if (cyrano_v11()) {
      // The three counters are folded back into the single level that the version 1.1 field
      // carries.
      c.droite.pcarte = code_cartons(d.p1, d.p2, d.p3);
      c.gauche.pcarte = code_cartons(g.p1, g.p2, g.p3);
    }
  }
  bool c2 = false;
  fixer_carton_p_droite(f, cyrano_v11() ? c.droite.pcarte : "0", c2);
  fixer_carton_p_gauche(f, cyrano_v11() ? c.gauche.pcarte : "0", c2);
}

// The copy for the piste displays carries the piste's own names and nations (and its cards
// when it manages them).
void envoyer_copie_info(FichePiste& f, const TrameCyrano& t, int cd, int cg) {
  Alo* m = f.entite;
  // Works on a copy: t must keep the apparatus' own cards, since entree_decision reads its P-card
  // levels afterwards.
  TrameCyrano c = t;
  for (int k = 0; k < 2; ++k) {
    TireurCyrano& x = k == 0 ? c.droite : c.gauche;
    const std::string n = std::to_string(k == 0 ? cd : cg);
    x.nom = vingt(prop(m, ("nom" + n).c_str()));
    x.nation = nom_de(get_prop(m, sym(("nat" + n).c_str())));
  }
  cartons_de_la_piste(f, c, cd);
  // The clubs follow the competitors' sides, like the names: with cd = 2 the right club comes from
  // entite2.
  Alo* e1 = get_prop(m, sym(cd == 1 ? "entite1" : "entite2"));
  Alo* e2 = get_prop(m, sym(cd == 1 ? "entite2" : "entite1"));
  envoyer_a_afficheurs_piste(f, composer_trame(c, cyrano_v11()), nom_de(get_prop(e1, sym("club1"))),
                             nom_de(get_prop(e2, sym("club1"))), t.droite.score, t.gauche.score);
}

// What the decision reads of the frame and of the piste.
EntreeDecision entree_decision(FichePiste& f, const TrameCyrano& t, const std::string& S) {
  EntreeDecision e;
  e.etat = S;
  e.statut_d = mot_commande(trim_espaces(t.droite.statut));
  e.statut_g = mot_commande(trim_espaces(t.gauche.statut));
  e.score_d = entier_trame(t.droite.score);
  e.score_g = entier_trame(t.gauche.score);
  if (en_phase_poules()) {
    // Pool scores are capped at the formula's number of touches: with a limit of 5, a reported 6
    // counts as 5. A limit of 0 or less means no cap.
    const int limite = get_prop_entier(formule_courante(), sym("nombre_touches_poules"));
    if (limite > 0)
      e.score_d = std::min(e.score_d, limite), e.score_g = std::min(e.score_g, limite);
  }
  e.priorite = mot_commande(trim_espaces(t.g.priorite));
  // In version 1.0, or when the field is empty, the level is "0", so the decision has a value to
  // read in both versions.
  e.pcarte_d = cyrano_v11() && !t.droite.pcarte.empty() ? t.droite.pcarte : "0";
  e.pcarte_g = cyrano_v11() && !t.gauche.pcarte.empty() ? t.gauche.pcarte : "0";
  e.individuel = est_individuelle();
  e.poules = en_phase_poules();
  e.relais = f.round;
  e.dernier_relais = borne_rounds();
  return e;
}

// A withdrawal in a pool is shown in red and answered NAK; an inconsistent outcome NAK.
// True when the decision stops there.
bool refus_decision(FichePiste& f, const Decision& d) {
  // A withdrawal in a pool is left to the operator: it is announced with both fencers' names and
  // nothing is recorded.
  if (d.retrait_poule) {
    const char* k = d.lettre_retrait == 'F'   ? "forfait"
                    : d.lettre_retrait == 'A' ? "abandon"
                                              : "exclusion";
    console_et_piste(COULEUR_ROUGE, "### " + mot_commande(texte(k)) + ", " + texte_maj("piste") +
                                        " " + f.nom + " " + prop(f.entite, "nom1") + " / " +
                                        prop(f.entite, "nom2"));
    envoyer_nak(f);
    return true;
  }
  if (d.reponse == Reponse::nak) {
    envoyer_nak(f);
    return true;
  }
  return false;
}

// A report that does not end the bout: the relay end noted, the apparatus answered, and in
// automatic sequencing without NEXT the next relay at once.
void bout_continue(FichePiste& f, const Decision& d) {
  // The apparatus declared an end from which no winner follows, so the operator is alerted.
  if (d.operateur)
    console_et_piste(COULEUR_ROUGE,
                     "### " + message_args("info_sans_vainqueur", {StrToChaine(f.nom)}));
  if (d.reponse == Reponse::ack) envoyer_ack(f);
  f.rafraichir();
  // The flag was raised just before by decider_info. In this mode cyrano_next is called as if the
  // apparatus had sent NEXT, so the team does not wait.
  if (!est_individuelle() && fin_de_relais(f) && f.mode_suivant == "automatiqueSansNext")
    cyrano_next(f);
}

// The bout ends: recorded first, then acknowledged (a failure to record is logged and
// answered NAK, so the apparatus keeps reporting); then the next bout or the wait for NEXT.
void bout_termine(FichePiste& f, const Decision& d, const EntreeDecision& e,
                  const std::string& trame) {
  bool enregistre = false;
  // An exception leaves enregistre false and so follows the same path as a refused recording, with
  // NAK and no change of bout.
  try {
    enregistre = enregistrer_fin(f, d, e.score_d, e.score_g);
  } catch (const std::exception& x) {
    noter_exception_avalee("traiter_info, enregistrement: " + std::string(x.what()));
  }
  if (!enregistre) {
    console_et_piste(COULEUR_ROUGE,
                     "### " + message_args("info_non_enregistre", {StrToChaine(f.nom)}));
    console_log("Cyrano: the bout of piste " + f.nom + " could not be recorded: " + trame);
    envoyer_nak(f);
    f.rafraichir();
    return;
  }
  envoyer_ack(f);
  // Opens the three-minute period during which PREV can return to this bout.
  heure_fin_precedent(f) = maintenant_ms();
  terminer_match_piste(f, false);
  // In the other modes the piste waits for a NEXT; here the following bout is launched at once.
  if (f.mode_suivant != "automatiqueSansNext") return;
  if (en_phase_poules())
    lancer_match_suivant_poule(f);
  else
    lancer_match_suivant(f, false);
}

// The decision of a checked report and what follows it.
void decider_info(FichePiste& f, const TrameCyrano& t, const std::string& S,
                  const std::string& trame) {
  // The decision is taken from a plain copy of the values, before anything of the piste's scores
  // is changed; a refused report therefore leaves them as they were.
  const EntreeDecision e = entree_decision(f, t, S);
  const Decision d = decider(e);
  if (refus_decision(f, d)) return f.rafraichir();
  if (e.individuel) {
    // A new period: the piste takes it and its per-period scores start again there.
    const int periode = std::clamp(entier_trame(t.g.round), 1, borne_rounds());
    // The period is clamped first: 0 becomes 1, and a value past borne_rounds() becomes that
    // bound. In a team competition the relay is not taken from the frame, it moves by NEXT and
    // PREV.
    if (periode != f.round) {
      f.round = periode;
      reinit_scores_relais(f);
    }
  }
  // The apparatus' scores become the piste's, competitor 1's on the right unless swapped.
  f.score_droite = e.score_d;
  f.score_gauche = e.score_g;
  memoriser_etat_match(f);
  // From here on, a team apparatus' repeated reports are ignored by info_ignoree until the flag is
  // lowered.
  if (d.fin_de_relais) {
    tracer_dvpt("EndOfRound:=true");
    fin_de_relais(f) = true;
  }
  infos_piste_texte(f, false, t.g.chrono);
  // The scores above have to be in place by now, because recording the bout relies on them.
  if (!d.fin) return bout_continue(f, d);
  bout_termine(f, d, e, trame);
}

}  // namespace

// Handles the substitute requests in the reserve fields of a team frame, unless the piste's
// setting is other than 1. Both sides are examined before the results are combined, so a request
// on the right does not hide one on the left.
void traiter_reserve(FichePiste& f, bool inverse, const std::string& reserve_d,
                     const std::string& reserve_g) {
  if (f.remplacement_cyrano != 1) return;
  const std::string rd = mot_commande(trim_espaces(reserve_d)),
                    rg = mot_commande(trim_espaces(reserve_g));
  // Team 0 is the bout's first competitor: on the right unless the sides are swapped.
  const bool d = demande_remplacant(f, inverse ? 1 : 0, rd);
  const bool g = demande_remplacant(f, inverse ? 0 : 1, rg);
  if (d || g) {
    afficher_match_piste(f, false);
    f.rafraichir();
    memoriser_etat_match(f);
  }
  // The apparatus gets a full DISP when a change was made, and also when "R" was asked without
  // effect, so that it receives an answer either way.
  if (d || g || rd == "R" || rg == "R") envoyer_disp(f, true);
}

// Handles one report in a fixed order: shape, finished bout, displays, bout checks, display copy,
// substitutes, decision. Every step may end the handling, and the result is touched only after all
// checks have passed.
void traiter_info(FichePiste& f, const std::string& brute) {
  const std::string trame = forme_info(f, brute);
  if (trame.empty()) return;
  f.derniere_erreur.clear();
  if (info_ignoree(f)) return;
  TrameCyrano t;
  lire_trame(trame, t);
  // Done before the bout checks, so the piste shows what the apparatus shows even when the report
  // is then refused.
  appliquer_affichages(f, t);
  // A piste not in automatic mode stops here: it displays the apparatus' values but decides
  // nothing from them.
  if (!f.automatique) return f.rafraichir();
  // The mark is lowered first; a check that fails below raises it again.
  f.erreur_visible = false;
  afficher_erreur_appareil(f.entite, false);
  const std::string S = mot_commande(t.g.etat.substr(0, 1));
  // Victory and defeat letters count only in state "E". Clearing them otherwise keeps a letter
  // left over from an earlier bout out of the copy and the decision.
  if (S != "E") t.droite.statut.clear(), t.gauche.statut.clear();
  int cd = 0, cg = 0;
  // The order matters: verifier_match_info must accept the bout before apparier_tireurs runs,
  // since the latter may swap the piste's sides and send a DISP.
  if (!apparatus_sur_le_match(f, t, S, trame) || !verifier_match_info(f, t, trame) ||
      !apparier_tireurs(f, t, trame, cd, cg))
    return f.rafraichir();
  // cd and cg are 1 and 2 in some order by now, which the property names built from them require.
  envoyer_copie_info(f, t, cd, cg);
  if (!est_individuelle()) traiter_reserve(f, f.inverse, t.droite.reserve, t.gauche.reserve);
  // A waiting apparatus has nothing to decide; its frame has served for the displays and the
  // substitutes.
  if (S == "W") return f.rafraichir();
  decider_info(f, t, S, trame);
}

}  // namespace valdore

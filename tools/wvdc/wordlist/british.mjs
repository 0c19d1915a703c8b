// British spellings of the word list's American headwords ("colour", "centre", "organise",
// "travelled"): each takes the American entry's meanings that ECDICT also gives the British
// spelling, and the British spellings of the American word's forms take theirs.
import { withoutNotes } from './forms.mjs';

// American -> British spelling by rule: -ize/-yze -> -ise/-yse, -or -> -our, -er -> -re,
// -og -> -ogue, -ense -> -ence.
const RULES = [
  [/iz(e|es|ed|er|ers|ing|ation|ations|able)$/, 'is$1'],
  [/yz(e|es|ed|er|ers|ing)$/, 'ys$1'],
  [/([a-z]{2})or(s|ed|ing|ful|ite|ites|able|ably|less|er|ers)?$/, '$1our$2'],
  [/([^aeiou])er$/, '$1re'],
  [/og$/, 'ogue'],
  [/ense$/, 'ence'],
];
// Those no rule gives.
const IRREGULAR = {
  gray: 'grey', tire: 'tyre', check: 'cheque', pajamas: 'pyjamas', airplane: 'aeroplane', mold: 'mould',
  plow: 'plough', skeptic: 'sceptic', skeptical: 'sceptical', program: 'programme', jewelry: 'jewellery',
  aluminum: 'aluminium', mom: 'mum', curb: 'kerb', judgment: 'judgement', aging: 'ageing', fulfill: 'fulfil',
  enroll: 'enrol', skillful: 'skilful', willful: 'wilful', maneuver: 'manoeuvre', donut: 'doughnut', cozy: 'cosy',
  artifact: 'artefact', mustache: 'moustache', yogurt: 'yoghurt', anemia: 'anaemia', anesthesia: 'anaesthesia',
  encyclopedia: 'encyclopaedia', pediatric: 'paediatric', fetus: 'foetus', estrogen: 'oestrogen',
  diarrhea: 'diarrhoea', leukemia: 'leukaemia', hemorrhage: 'haemorrhage', esophagus: 'oesophagus',
};

const britishSpellings = (american) => [
  ...new Set([...RULES.map(([re, to]) => american.replace(re, to)), IRREGULAR[american]].filter((b) => b && b !== american)),
];

// The British spelling of an American form: "colors" of "color" is "colours" of "colour",
// "centered" of "center" "centred" of "centre", "organizing" of "organize" "organising".
function britishForm(form, american, british) {
  const stem = american.endsWith('e') ? american.slice(0, -1) : american;
  if (!form.startsWith(stem)) return undefined;
  const rest = form.slice(stem.length);
  const britishStem = british.endsWith('e') && (american.endsWith('e') || /^[aeiy]/.test(rest)) ? british.slice(0, -1) : british;
  return britishStem + rest;
}

const ecdictWords = (lines) => new Set((lines ?? []).flatMap(({ words }) => words.flat()));

// The senses of a meaning that one of the words renders: "tyre" keeps 轮胎 of "tire", not 疲劳.
// A form's note stays on the last sense kept ("organised" 组织（organise的过去式和过去分词）).
function sensesRendered(meaning, words) {
  const kept = meaning.split('；').filter((sense) => [...words].some((w) => withoutNotes(sense).includes(w) || w.includes(withoutNotes(sense))));
  const note = /（[^）]*的[^）]*）$/.exec(meaning)?.[0];
  if (kept.length > 0 && note && !kept.at(-1).endsWith(note)) kept[kept.length - 1] = withoutNotes(kept.at(-1)) + note;
  return kept.join('；');
}

// Adds the British spellings to list (key -> [spelling, meaning]). A British spelling must be a
// word a learner meets in ECDICT that renders the American word alike ("timbre" is no
// "timber", "prise" no "prize"); its forms must be words ECDICT or SUBTLEX-US knows. A form
// that doubles its "l" ("travelled", "cancelling", "traveller") takes the American form's meaning.
export function addBritishSpellings(list, relations, { ecdict, ecdictHas, english }) {
  const known = (word) => ecdictHas(word) || english.count(word) > 0;
  const formsOf = new Map();
  for (const [form, bases] of relations) {
    for (const { base } of bases) formsOf.set(base, [...(formsOf.get(base) ?? []), form]);
  }
  const added = new Map();
  for (const [american, [spelling, meaning]] of list) {
    if (spelling !== american || relations.has(american)) continue;
    const americanWords = ecdictWords(ecdict(american));
    for (const british of britishSpellings(american)) {
      const lines = ecdict(british);
      const words = ecdictWords(lines);
      if (!lines?.learners || ![...words].some((w) => americanWords.has(w))) continue;
      // When ECDICT words none of the American meanings the same way, its own first renderings
      // of the British spelling hold ("prise" 撬, not "prize"'s 奖品).
      const rendered = sensesRendered(meaning, words) || lines[0].words.map(([w]) => w).slice(0, 3).join('；');
      added.set(british, rendered);
      const kept = new Set([...words, ...rendered.split('；').map(withoutNotes)]);
      for (const form of formsOf.get(american) ?? []) {
        const britishOne = britishForm(form, american, british);
        const formMeaning = list.get(form)?.[1];
        // A spelling that is already a word keeps its meaning: "analyses" is the plural of "analysis".
        if (!britishOne || list.has(britishOne) || !formMeaning || !known(britishOne)) continue;
        const renderedForm = sensesRendered(formMeaning, kept) || (rendered === meaning ? formMeaning : '');
        if (renderedForm !== '') added.set(britishOne, renderedForm.replaceAll(`（${american}的`, `（${british}的`));
      }
    }
  }
  for (const [key, [, meaning]] of list) {
    const doubled = key.replace(/([aeiou])l(ed|ing|er|ers)$/, '$1ll$2');
    if (doubled === key || !list.has(key.replace(/(ed|ing|er|ers)$/, '')) || list.has(doubled) || !known(doubled)) continue;
    // The note names the base as the form spells it: "travellers" is "traveller"'s plural.
    added.set(doubled, meaning.replace(/（([a-z]+)的/, (note, base) => {
      const britishBase = base.replace(/([aeiou])l(er)$/, '$1ll$2');
      return britishBase !== base && known(britishBase) ? `（${britishBase}的` : note;
    }));
  }
  for (const [british, meaning] of added) list.set(british, [british, meaning]);
}

// Which English words are inflected forms of which headwords: WordNet's exception lists for
// irregular forms, WordNet's detachment rules for regular ones (applied only to words the
// SUBTLEX-US corpus has met, and only for a part of speech the base word really has), and
// WordNet's pertainyms for -ly adverbs.
import { FUNCTION_WORDS } from './closed-class.mjs';

const LABELS = {
  plural: '复数', third: '第三人称单数', past: '过去式', participle: '过去分词', ing: '现在分词',
  comparative: '比较级', superlative: '最高级', adverb: '副词', present: '现在式',
};

// "（go的过去式）": what the form is of its base.
export function noteOf(base, kinds) {
  const names = Object.keys(LABELS).filter((k) => kinds.has(k)).map((k) => LABELS[k]);
  return `（${base}的${names.join('和')}）`;
}

// Irregular forms of one of two unrelated verbs spelled alike, with the meaning of that verb:
// "lay" and "lain" are of "lie" 躺, "lied" of "lie" 说谎, "wound" of "wind" 缠绕, not 风.
export const FORM_SENSES = {
  lay: { lie: '躺' }, lain: { lie: '躺' }, lied: { lie: '说谎' }, wound: { wind: '缠绕' },
};

// A sense without its notes in full-width parentheses.
export const withoutNotes = (sense) => sense.replace(/（[^）]*）/g, '');

// WordNet's rules for taking the ending off a regular form: [ending, replacement, pos, kind].
const RULES = [
  ['s', '', 'n', 'plural'], ['ses', 's', 'n', 'plural'], ['xes', 'x', 'n', 'plural'], ['zes', 'z', 'n', 'plural'],
  ['ches', 'ch', 'n', 'plural'], ['shes', 'sh', 'n', 'plural'], ['men', 'man', 'n', 'plural'], ['ies', 'y', 'n', 'plural'],
  ['s', '', 'v', 'third'], ['ies', 'y', 'v', 'third'], ['es', 'e', 'v', 'third'], ['es', '', 'v', 'third'],
  ['ed', 'e', 'v', 'past'], ['ed', '', 'v', 'past'], ['ing', 'e', 'v', 'ing'], ['ing', '', 'v', 'ing'],
  ['er', '', 'a', 'comparative'], ['est', '', 'a', 'superlative'], ['er', 'e', 'a', 'comparative'],
  ['est', 'e', 'a', 'superlative'],
];
// A regular form met fewer times than this in SUBTLEX-US is more likely a typing slip.
const MIN_COUNT = 2;
// Beside an irregular form of its kind, a regular one met this often is in use too ("lied" beside
// "lay", "dreamed" beside "dreamt", "cameras" beside "camerae"); "catched", "mans" and "growed"
// are met fewer times.
const MIN_COUNT_BESIDE_IRREGULAR = 45;

// The regular form of a base, to check what the detachment rules found: "hopes" is "hope"'s
// plural, not "hop"'s third person ("hops"); "hoped" is no past of "hop" ("hopped").
const doubles = (w) => /^[^aeiou]*[aeiou][^aeiouwxy]$/.test(w);
// "-s" forms: the regular one, or "-s" after "o" ("photos") and "-men" for "-man".
const validS = (form, base) => form === regularForm(base, 'plural') || form === `${base}s` || (base.endsWith('man') && form === `${base.slice(0, -3)}men`);
function regularForm(base, kind) {
  const ending = { plural: 's', third: 's', past: 'ed', ing: 'ing', comparative: 'er', superlative: 'est' }[kind];
  if (ending === 's') {
    if (/(s|x|z|ch|sh|[^aeiou]o)$/.test(base)) return `${base}es`;
    return /[^aeiou]y$/.test(base) ? `${base.slice(0, -1)}ies` : `${base}s`;
  }
  if (ending === 'ing') {
    if (base.endsWith('ie')) return `${base.slice(0, -2)}ying`;
    if (/[^eoy]e$/.test(base)) return `${base.slice(0, -1)}ing`;
  } else {
    if (base.endsWith('e')) return base + ending.slice(1);
    if (/[^aeiou]y$/.test(base)) return `${base.slice(0, -1)}i${ending}`;
  }
  return doubles(base) ? base + base.at(-1) + ending : base + ending;
}

// The kind of an irregular verb form: the verb table tells past from participle; the rest
// (doubled consonants, "-ied") are regular in their ending.
function verbKinds(wordnet, form, base) {
  const known = wordnet.pastForms(form)?.get(base);
  if (known) return [...known];
  if (form.endsWith('ing')) return ['ing'];
  if (form.endsWith('ed')) return ['past', 'participle'];
  if (form.endsWith('s')) return ['third'];
  return ['present'];
}

function exceptionKinds(wordnet, form, base, pos) {
  if (pos === 'n') return ['plural'];
  if (pos === 'v') return verbKinds(wordnet, form, base);
  return [form.endsWith('st') ? 'superlative' : 'comparative'];
}

// form -> Map(base -> Set(kind)), for every base that hasMeaning(). A word of its own
// (ownWord()) is no regular form beside an irregular one ("seed" is not "see"'s past).
export function findForms({ wordnet, english }, hasMeaning, ownWord) {
  const forms = new Map();
  const add = (form, base, kinds) => {
    if (form === base || !hasMeaning(base)) return;
    if (!forms.has(form)) forms.set(form, new Map());
    const bases = forms.get(form);
    if (!bases.has(base)) bases.set(base, new Set());
    for (const kind of kinds) bases.get(base).add(kind);
  };

  // Bases whose form of a kind is irregular get no regular one ("childs", "runned") unless
  // it is in use too.
  const irregular = new Set();
  for (const form of wordnet.exceptionForms()) {
    for (const { base, pos } of wordnet.exceptions(form)) {
      const kinds = exceptionKinds(wordnet, form, base, pos);
      add(form, base, kinds);
      for (const kind of kinds) irregular.add(`${base} ${kind}`);
    }
  }

  for (const [form, count] of english.words) {
    if (count < MIN_COUNT || !/^[a-z]{3,}$/.test(form)) continue;
    for (const [ending, replacement, pos, kind] of RULES) {
      if (!form.endsWith(ending)) continue;
      const base = form.slice(0, -ending.length) + replacement;
      if (base.length < 2 || !wordnet.has(base, pos)) continue;
      if (irregular.has(`${base} ${kind}`) && (count < MIN_COUNT_BESIDE_IRREGULAR || ownWord(form))) continue;
      if (kind !== 'plural' && kind !== 'third' ? regularForm(base, kind) !== form : !validS(form, base)) continue;
      add(form, base, kind === 'past' ? ['past', 'participle'] : [kind]);
    }
    // Only "-ly" adverbs: WordNet also ties "fastest" to "quick".
    if (form.endsWith('ly')) for (const base of wordnet.adverbBases(form)) add(form, base, ['adverb']);
  }
  return forms;
}

const POS_OF = { plural: 'n', third: 'v', past: 'v', participle: 'v', ing: 'v', present: 'v', comparative: 'a', superlative: 'a', adverb: 'a' };
export const VERB_KINDS = new Set(['third', 'past', 'participle', 'ing', 'present']);
const COMPARISONS = new Set(['comparative', 'superlative']);

// Whether the base is used enough in the part of speech the form needs: "dress" is no
// adjective to most readers, so "dresser" is no comparative; a word the tagged corpus never
// met counts as used unless it must have been met.
function usedAs({ wordnet }, base, kind, { mustBeMet = false, share = 0.1 } = {}) {
  const total = wordnet.taggedTotal(base);
  const count = wordnet.taggedAs(base, POS_OF[kind]);
  if (mustBeMet && count === 0) return false;
  return total === 0 || count / total >= share;
}

// The bases a form really is a form of, the most used base first: form -> [{ base, kinds }].
// The base must be used in the part of speech the form needs; beside a listed irregular form
// or for a word of its own, a form by rule needs a base the tagged corpus met in it ("has" is
// no plural of "ha"). A function word is used as a noun as often as the tagged corpus meets
// it as one, not as the corpus of speech counts it ("uses" is "use"'s, not "us"'s). A word of its own is no comparative by rule ("number" of "numb"), and a
// far rarer base is left out ("does" of "doe").
export function keptRelations(sources, forms, ownWord) {
  const { wordnet, english } = sources;
  const relations = new Map();
  for (const [form, bases] of forms) {
    const own = ownWord(form);
    const listed = new Set(wordnet.exceptions(form).map((e) => e.base));
    const kept = [];
    for (const [base, kinds] of bases) {
      // A word of its own is a listed comparison only of a word that is mostly an adjective
      // ("better" of "good", not "offer" of "off").
      const valid = listed.has(base)
        ? [...kinds].filter((kind) => usedAs(sources, base, kind, { share: own && COMPARISONS.has(kind) ? 0.5 : 0.1 }))
        : [...kinds].filter((kind) => usedAs(sources, base, kind, { mustBeMet: own || listed.size > 0 }) && !(own && COMPARISONS.has(kind)));
      if (valid.length > 0) kept.push({ base, kinds: new Set(valid) });
    }
    const uses = ({ base, kinds }) =>
      Math.max(...[...kinds].map((kind) => (kind === 'plural' && Object.hasOwn(FUNCTION_WORDS, base) ? wordnet.taggedAs(base, 'n') : english.count(base))));
    kept.sort((a, b) => uses(b) - uses(a) || (a.base < b.base ? -1 : 1));
    const top = kept.length > 0 ? uses(kept[0]) : 0;
    const common = kept.filter((r) => uses(r) * 200 >= top).slice(0, 2);
    if (common.length > 0) relations.set(form, common);
  }
  return relations;
}

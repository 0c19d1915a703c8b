// The English->Chinese word list: CC-CEDICT's glosses reversed into English headwords, the
// inflected forms of those headwords, words WordNet knows by a synonym, and function words.
import { collectSenses, frequencyOf, isRareCharacter, mainSpelling, newHeadword, rankedSenses, tagClass, MAX_SENSES, WEIGHTS } from './senses.mjs';
import { findForms, FORM_SENSES, keptRelations, noteOf, VERB_KINDS } from './forms.mjs';
import { FUNCTION_WORDS, SAME_SENSE_IN_WORDNET } from './closed-class.mjs';
import { everydayOrder } from './order.mjs';
import { addBritishSpellings } from './british.mjs';
import { addEcdictWords } from './names.mjs';

const copyOf = (headword) => ({
  ...headword,
  candidates: new Map(headword.candidates),
  verbs: new Set(headword.verbs),
  becoming: new Set(headword.becoming),
});

// Adds the glosses of one headword to another, weaker by a penalty.
function lend(from, to, penalty, keep = () => true) {
  for (const [chinese, score] of from.candidates) {
    if (!keep(chinese)) continue;
    if (score - penalty > (to.candidates.get(chinese) ?? -Infinity)) to.candidates.set(chinese, score - penalty);
    if (from.verbs.has(chinese)) to.verbs.add(chinese);
    if (from.becoming.has(chinese)) to.becoming.add(chinese);
  }
}

// The candidates that suit a form of the kinds given: a verb form's come from the verb's
// glosses; a plural's from the others but adjectives, a comparison's or adverb's from the
// others but nouns, as jieba tags them ("media" of "medium" 媒介, not 中等). A verb of
// becoming suits the adjective alone (生病 is no meaning of "sicker").
const UNSUITING_TAGS = { plural: ['a', 'r'], comparative: ['n'], superlative: ['n'], adverb: ['n'] };
function candidatesFor(headword, kinds, tagClassOf) {
  if (kinds.size === 0) return headword.candidates;
  const asVerb = [...kinds].every((kind) => VERB_KINDS.has(kind));
  const unsuiting = [...kinds].flatMap((kind) => UNSUITING_TAGS[kind] ?? []);
  const every = [...headword.candidates];
  const all = every.filter(([chinese]) => !headword.becoming.has(chinese));
  const kind = all.filter(([chinese]) => headword.verbs.has(chinese) === asVerb);
  const tagged = kind.filter(([chinese]) => !unsuiting.includes(tagClassOf(chinese)));
  return new Map([tagged, kind, all, every].find((c) => c.length > 0));
}

const bestScore = (candidates) => Math.max(...candidates.values());
const PARTS_OF_SPEECH = ['n', 'v', 'a', 'r'];
const COMPARISON_MARGIN = 1.5;

// headword (lower case) -> [spelling, meaning]; with the scored headwords and the forms.
export function buildWordList(sources) {
  const { wordnet, english } = sources;
  const tagClassOf = (chinese) => { const tag = sources.chinese.tag(chinese); return tag && tagClass(tag); };
  const headwords = collectSenses(sources);
  const own = new Map([...headwords].map(([key, headword]) => [key, copyOf(headword)]));
  // A form is a word of its own when WordNet lists it as a word and CC-CEDICT gives it a
  // meaning: "teacher", "ground", "data".
  const ownWord = (form) => wordnet.isLemma(form) && own.has(form);
  const relations = keptRelations(sources, findForms(sources, (base) => own.has(base) || wordnet.isLemma(base), ownWord), ownWord);
  const headwordOf = (key) => {
    if (!headwords.has(key)) headwords.set(key, newHeadword());
    return headwords.get(key);
  };

  // A noun or adjective takes the glosses of its synonyms in its most used sense: "phone"
  // those of "telephone" (电话), "photo" those of "photograph" (照片), "sick" those of "ill".
  // Verbs' senses in WordNet are too wide for this ("move" would take "go"), and most function
  // words' glosses are of another word than their WordNet sense ("America" must not take 我们
  // from "us").
  const lends = (word) => !Object.hasOwn(FUNCTION_WORDS, word) || SAME_SENSE_IN_WORDNET.has(word);
  for (const key of own.keys()) {
    for (const synonym of wordnet.synonyms(key, ['n', 'a'])) {
      if (own.has(synonym) && lends(synonym)) lend(own.get(synonym), headwordOf(key), WEIGHTS.borrowed, (c) => !own.get(synonym).verbs.has(c));
    }
  }
  // A form that is no word of its own lends its glosses to its base: "parents" (父母) and
  // "sports" (体育) are meanings of "parent" and "sport" too.
  for (const [form, [{ base }]] of relations) {
    if (!ownWord(form) && own.has(form)) lend(own.get(form), headwordOf(base), WEIGHTS.borrowed);
  }

  // The equivalents ECDICT lists early for the word come first. A word it lists early that
  // CC-CEDICT has but not for this English word joins them, scored by its frequency alone
  // ("smart" 聪明, "surprise" 惊奇); only for words CC-CEDICT already gives a meaning and that
  // are no plural or third person (ECDICT's "hands" is 所有 and 拥有 first).
  const isPluralOrThird = (key) => (relations.get(key) ?? []).some(({ kinds }) => kinds.has('plural') || kinds.has('third'));
  const cedictWords = new Set(sources.cedict.map((entry) => entry.chinese));
  // The English words CC-CEDICT glosses each Chinese word with.
  const glossedAs = new Map();
  for (const [key, headword] of own) {
    for (const chinese of headword.candidates.keys()) glossedAs.set(chinese, [...(glossedAs.get(chinese) ?? []), key]);
  }
  // A word CC-CEDICT glosses only with words unrelated to this one (not it, its forms or
  // synonyms, nor a phrase with it: 公寓 "apartment building") belongs to another word (家伙
  // "guy", which ECDICT also lists for "apple"); ECDICT's first rendering, and the renderings of
  // a verb, whose senses CC-CEDICT spreads over many English verbs (打 "beat"), are kept.
  const related = (key) => new Set([key, ...wordnet.synonyms(key), ...(relations.get(key) ?? []).map(({ base }) => base)]);
  const belongsElsewhere = (chinese, key) => {
    const words = glossedAs.get(chinese) ?? [];
    const near = related(key);
    return words.length > 0 && !words.some((w) => near.has(w) || related(w).has(key) || w.split(' ').includes(key));
  };
  for (const [key, headword] of headwords) {
    const { order, verbs } = everydayOrder(sources, key, own.get(key)?.spellings, headword.candidates);
    headword.order = order;
    // A word ECDICT lists for the word is one of its own meanings, so also of its forms
    // ("moldy" 发霉, "moldier" too).
    for (const chinese of order.keys()) headword.becoming.delete(chinese);
    headword.unordered = new Map(headword.candidates);
    // ECDICT's order counts less for a word CC-CEDICT gives this meaning only as a bound form,
    // in literary use or in a dialect: ECDICT lists 帐 first for "curtain", a learner says 窗帘.
    const orderWeight = (chinese) => WEIGHTS.order * (order.get(chinese) ?? 0) * (headword.far.has(chinese) ? WEIGHTS.farOrder : 1);
    // Such a word also comes after the everyday ones: 十年 before 秩 for "decade".
    const unspoken = (chinese) => (headword.far.has(chinese) ? WEIGHTS.unspoken : 0);
    for (const [chinese, score] of headword.candidates) headword.candidates.set(chinese, score + orderWeight(chinese) - unspoken(chinese));
    if (headword.candidates.size === 0 || isPluralOrThird(key)) continue;
    const firstRendering = new Set(sources.ecdict(mainSpelling(key, own.get(key)?.spellings))?.[0].words[0]);
    for (const [chinese, weight] of order) {
      const frequency = frequencyOf(sources.chinese, chinese);
      if (weight < WEIGHTS.addedMin || headword.candidates.has(chinese) || !cedictWords.has(chinese) || frequency === 0) continue;
      if (!firstRendering.has(chinese) && !verbs.has(chinese) && belongsElsewhere(chinese, key)) continue;
      headword.candidates.set(chinese, WEIGHTS.frequency * Math.log10(frequency) - WEIGHTS.added + WEIGHTS.order * weight);
      if (verbs.has(chinese)) headword.verbs.add(chinese);
    }
  }

  // The English word each Chinese word is best a meaning of, by CC-CEDICT's glosses alone.
  const strongest = new Map();
  for (const [key, { candidates }] of own) {
    for (const [chinese, score] of candidates) if (score > (strongest.get(chinese)?.score ?? -Infinity)) strongest.set(chinese, { key, score });
  }
  // A later equivalent ECDICT neither lists nor shares a word with, that is far more a meaning of
  // an unrelated English word, only names this one in passing: 路 "road; …; sort; kind" is no
  // meaning of "kind", 钩 "to hook; to sew" none of "sew"; 儿童 is "child"'s own.
  const strayFor = (key) => {
    const { order, unordered } = headwords.get(key);
    const listed = [...order.keys()];
    if (listed.length === 0) return () => false;
    return (chinese) => {
      const best = strongest.get(chinese);
      if (!best || !unordered.has(chinese) || best.key === key) return false;
      if (related(key).has(best.key) || related(best.key).has(key)) return false;
      return !listed.some((w) => w.includes(chinese) || chinese.includes(w)) && unordered.get(chinese) < best.score - WEIGHTS.stray;
    };
  };
  const rare = (chinese) => isRareCharacter(sources.chinese, chinese);
  const tableSenses = (key, limit) => FUNCTION_WORDS[key].split('；').slice(0, limit);
  // A word used often in a second part of speech shows a meaning of it too: "kind" 种类 and
  // 仁慈, "light" 光 and 轻. The meaning is the best candidate among ECDICT's renderings of that
  // part of speech, in place of the last one.
  const otherPart = (key, senses, candidates, limit) => {
    const total = wordnet.taggedTotal(key);
    const lines = sources.ecdict(mainSpelling(key, own.get(key)?.spellings)) ?? [];
    if (total === 0 || senses.length < 2 || lines.length < 2) return senses;
    const [main] = PARTS_OF_SPEECH.filter((pos) => lines.some((l) => l.pos === pos)).sort((a, b) => wordnet.taggedAs(key, b) - wordnet.taggedAs(key, a));
    for (const pos of PARTS_OF_SPEECH) {
      if (pos === main || wordnet.taggedAs(key, pos) < WEIGHTS.otherPart * total) continue;
      const rendered = new Set(lines.filter((l) => l.pos === pos).flatMap(({ words }) => words.flat()));
      if (senses.some((sense) => rendered.has(sense))) continue;
      const best = [...candidates].filter(([chinese]) => rendered.has(chinese)).sort((a, b) => b[1] - a[1])[0];
      if (best) return [...senses.slice(0, Math.min(senses.length, limit - 1)), best[0]];
    }
    return senses;
  };
  // When CC-CEDICT's best is a bound form, a literary, dialect or slang word (秩 "decade", 淑
  // "admirable"), the everyday words ECDICT renders it with come first (十年), as it writes them.
  const everyday = (key, senses, limit) => {
    const lines = sources.ecdict(mainSpelling(key, own.get(key)?.spellings));
    if (senses.length === 0 || !headwords.get(key).far.has(senses[0]) || !lines?.learners) return senses;
    const main = lines.reduce((best, l) => (wordnet.taggedAs(key, l.pos) > wordnet.taggedAs(key, best.pos) ? l : best), lines[0]);
    const renderings = main.words.map(([w]) => w).filter((w) => !senses.includes(w)).slice(0, 2);
    return [...renderings, ...senses].slice(0, limit);
  };
  const sensesOf = (key, limit = MAX_SENSES) => {
    if (Object.hasOwn(FUNCTION_WORDS, key)) return tableSenses(key, limit);
    if (!headwords.has(key)) return [];
    const { candidates, order } = headwords.get(key);
    return everyday(key, otherPart(key, rankedSenses(candidates, limit, order, rare, strayFor(key)), candidates, limit), limit);
  };
  // A base's meanings that suit a form, with the form's own glosses when it is only a form.
  const formSenses = (base, kinds, limit, form) => {
    if (Object.hasOwn(FUNCTION_WORDS, base)) return tableSenses(base, limit);
    const candidates = new Map(candidatesFor(headwords.get(base), kinds, tagClassOf));
    if (form?.candidates) lend(form, { candidates, verbs: new Set(), becoming: new Set() }, 0);
    const senses = rankedSenses(candidates, limit, headwords.get(base).order, rare, strayFor(base));
    // An irregular form of one sense of its base ("lay" is the past of "lie" 躺, not of 说谎).
    const own = form && FORM_SENSES[form.key]?.[base];
    return own ? [own] : senses;
  };

  // A form that is a word of its own: its own meanings, then the base's best with the note
  // (on that meaning when it is one of its own). When the base's meaning is by far the more
  // likely one ("found", "done"), it comes first; a comparison's own meaning ("best" 最好) is
  // the more precise one unless it is far weaker ("worse" 有过之而无不及).
  function ownWordMeaning(key, base, kinds) {
    const senses = sensesOf(key, MAX_SENSES - 1);
    const [first, second] = formSenses(base, kinds, 2, { key });
    const at = senses.indexOf(first);
    if (at >= 0) {
      // The base's next meaning follows when the form has few of its own: "lying" is 说谎 and 躺.
      if (second && senses.length < MAX_SENSES - 1 && !senses.includes(second)) senses.splice(at + 1, 0, second);
      senses[at + (senses[at + 1] === second ? 1 : 0)] += noteOf(base, kinds);
      return senses.join('；');
    }
    // Which comes first is decided on CC-CEDICT's glosses alone: ECDICT orders the renderings of
    // one word, it does not say how much more a form is used as its base ("found" of "find").
    const unordered = (headword) => ({ ...headword, candidates: headword.unordered });
    const baseScore = Object.hasOwn(FUNCTION_WORDS, base) ? Infinity : bestScore(candidatesFor(unordered(headwords.get(base)), kinds, tagClassOf));
    const comparison = kinds.has('comparative') || kinds.has('superlative');
    const derivedFirst = baseScore > bestScore(own.get(key).candidates) + WEIGHTS.ownWord + (comparison ? COMPARISON_MARGIN : 0);
    return (derivedFirst ? [first + noteOf(base, kinds), ...senses] : [...senses, first + noteOf(base, kinds)]).join('；');
  }

  // Only a form: the base's meanings that suit the form, with the form's own glosses
  // ("parents" 父母), and the note; a second base gets its best one.
  function formMeaning(key, kept) {
    return kept.map(({ base, kinds }, i) =>
      formSenses(base, kinds, i > 0 ? 1 : MAX_SENSES - (kept.length - 1), { key, ...(i === 0 ? own.get(key) : {}) }).join('；') + noteOf(base, kinds)).join('；');
  }

  function meaningOf(key) {
    const kept = (relations.get(key) ?? []).filter(({ base }) => sensesOf(base).length > 0);
    if (kept.length === 0) return sensesOf(key).join('；');
    return ownWord(key) ? ownWordMeaning(key, kept[0].base, kept[0].kinds) : formMeaning(key, kept);
  }

  const list = new Map();
  for (const key of new Set([...headwords.keys(), ...relations.keys()])) {
    const meaning = meaningOf(key);
    if (meaning !== '') list.set(key, [mainSpelling(key, own.get(key)?.spellings), meaning]);
  }

  // Words WordNet knows that have no meaning yet take that of a synonym in their most used
  // sense: "e-mail" that of "email", "high school" that of "senior high school".
  for (const lemma of wordnet.lemmas()) {
    const words = lemma.split(/[ -]/);
    if (list.has(lemma) || words.length > 3 || !words.every((w) => english.count(w) >= 2)) continue;
    const synonym = wordnet.synonyms(lemma).find((w) => list.has(w) && !relations.has(w));
    if (synonym) list.set(lemma, [lemma, list.get(synonym)[1]]);
  }

  for (const [word, meaning] of Object.entries(FUNCTION_WORDS)) list.set(word, [word, meaning]);
  addBritishSpellings(list, relations, sources);
  addEcdictWords(list, sources, MAX_SENSES);
  return { list, headwords, relations };
}

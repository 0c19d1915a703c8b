// The Chinese equivalents of every English headword CC-CEDICT offers, each scored for how
// likely a learner expects it as the word's meaning, and the meaning made of the best ones.
import { headwordsOf, noteLabels } from './glosses.mjs';
import { FUNCTION_WORDS } from './closed-class.mjs';

export const MAX_SENSES = 4;

// How much each signal counts. The score of a Chinese word for an English word is the log of
// how often the Chinese word is used (tempered) and of the share of that use in this sense,
// plus and minus these. The values were chosen by the scores of check-gold.mjs on its two lists
// of everyday words (gold.tsv, gold-frequent.tsv).
export const WEIGHTS = {
  corpora: [3, 1, 1], // film subtitles, books, jieba's text: speech counts most
  frequency: 0.54, // how much the Chinese word's frequency counts, against how much of it is this sense
  position: 0.85, // how fast the later senses of an entry lose their share
  english: 0.2, // how much a sense's share grows with its English word's frequency
  polysemy: 0.62, // how much an English word's frequency is spread over its WordNet senses
  rendering: 0.74, // how fast the later renderings inside one sense lose their share
  profile: 0.88, // how far the part of speech guessed for a sense is trusted
  headline: 0.29, // the English word is the entry's first rendering
  hsk: 0.17, // per HSK level below 7, for the sense the word is best known by
  character: 0.14, // a single character, often no word on its own
  long: 0.5, // more than four characters
  name: 0.8, // a name (capitalised pinyin) for a word also written in lower case ("Nice")
  particle: 1.5, // only the verb of a phrasal verb ("go" of "go out")
  preposition: 0.3, // only the verb of a verb and its preposition ("look" of "look at")
  becoming: 0.5, // only the adjective after a verb of becoming ("sick" of "fall ill")
  modified: 1, // only the noun of a modified noun ("uncle" of "paternal uncle")
  agreement: 0.27, // per further gloss that gives the same word
  mismatchedTag: 0.46, // the Chinese word is mostly used in another part of speech
  otherTag: 0.29, // the Chinese word is mostly a name, a function word, an idiom or a morpheme
  borrowed: 0.4, // a gloss lent by a synonym or an inflected form
  ownWord: 0.5, // how much better a form's base must score to come before the form's own meaning
  order: 2.5, // ECDICT's first rendering for the word's main part of speech; later ones less
  orderPart: 1, // how much the share of a part of speech decides which of ECDICT's lines comes first
  orderLine: 1, // how fast ECDICT's later lines lose weight
  orderRendering: 1, // how fast ECDICT's later renderings in a line lose weight
  orderContained: 0.5, // a word inside one of ECDICT's renderings (一点 in 一点儿)
  orderUnknown: 1, // ECDICT's weight for a Chinese word no corpus has counted
  orderRelative: 0.4, // how much less ECDICT's order counts for a word rarer than CC-CEDICT's best (金钱 beside 钱)
  orderCommon: 1, // per million: ECDICT's order counts in full for Chinese words at least this common
  unspoken: 1, // how much less a word CC-CEDICT marks so counts beside everyday ones
  farOrder: 0.5, // how much of ECDICT's order counts for a word CC-CEDICT marks as a bound form, literary, dialect …
  otherPart: 0.03, // the share of its tagged uses a second part of speech needs to show a meaning of its own
  stray: 1, // how much weaker than for its own English word another word's equivalent may be here
  added: 1.5, // a word ECDICT lists early that CC-CEDICT does not give for this English word
  addedMin: 0.5, // how early ECDICT must list a word for it to be added
};

// English frequencies standing in for senses that name no headword: a classifier is most of
// its character's use, any other such sense a middling part.
const CLASSIFIER_COUNT = 10000;
const OTHER_COUNT = 1000;
// "to", "for", "the" are a hundred times as common as any content word; as a sense of a
// Chinese word they weigh no more than a common content word.
const ENGLISH_CAP = 20000;
// Function words are as many-sided as the commonest content words, though WordNet lists none.
const FUNCTION_SENSES = 30;

// How much of an entry's use each rendering of each sense takes: weights[sense][rendering].
// CC-CEDICT lists the senses and renderings a word is best known by first, and one whose
// English word is common takes more: 先生 "teacher/husband/Mister" is mostly "Mister", 请 "to
// ask; to invite; please" mostly "please", 对 "right/correct/…/to face" seldom "face".
function senseWeights(senses, parsed, { english, wordnet }) {
  // A sense of a common English word is as common as the word spread over its senses: "run"
  // is frequent because it has so many.
  const perSense = (word) => Math.min(english.count(word), ENGLISH_CAP) / (wordnet.senseCount(word) ?? FUNCTION_SENSES) ** WEIGHTS.polysemy;
  const countOf = (headword) => Math.min(...headword.toLowerCase().split(/[ ']/).map(perSense));
  return parsed.map((found, i) => {
    const renderings = [];
    // A phrase is as common as its rarest word at most ("do not" common, "in mourning" rare);
    // the corpus counts a contraction by its parts ("don't" as "don" and "t").
    for (const hit of found) renderings[hit.rendering] ??= countOf(hit.headword);
    // A sense that names no headword counts as a middling word, a classifier as a common one.
    if (renderings.length === 0) renderings.push(/^(classifier|measure word)\b/i.test(senses[i]) ? CLASSIFIER_COUNT : OTHER_COUNT);
    return Array.from(renderings, (count, j) =>
      ((count ?? OTHER_COUNT) + 10) ** WEIGHTS.english / (i + 1) ** WEIGHTS.position / (j + 1) ** WEIGHTS.rendering);
  });
}

const sum = (values) => values.reduce((a, b) => a + b, 0);
const weightOf = (weights) => sum(weights.map(sum));

// The share of a Chinese word's use that falls to each of its entries: a character's readings
// by how often each is heard; entries of one reading (后 "after" and 后 "queen", one character
// since the simplification) by the weight of their senses; a name (capitalised pinyin) little
// beside a common word. Entries are { entry, weights }.
function entryShares(parsedEntries, chinese) {
  const byWord = new Map();
  for (const parsed of parsedEntries) {
    const word = parsed.entry.chinese;
    if (!byWord.has(word)) byWord.set(word, []);
    byWord.get(word).push(parsed);
  }
  const shares = new Map();
  const splitByWeight = (group, share) => {
    const total = sum(group.map((p) => weightOf(p.weights)));
    for (const p of group) shares.set(p.entry, (share * weightOf(p.weights)) / (total || 1));
  };
  for (const [word, all] of byWord) {
    const names = all.filter((p) => /^[A-Z]/.test(p.entry.pinyin));
    const common = all.filter((p) => !names.includes(p));
    if (common.length === 0) {
      splitByWeight(names, 1);
      continue;
    }
    for (const p of names) shares.set(p.entry, 0.1);
    const readings = new Map();
    for (const p of common) {
      const reading = p.entry.pinyin.toLowerCase();
      if (!readings.has(reading)) readings.set(reading, []);
      readings.get(reading).push(p);
    }
    const heard = new Map([...readings.keys()].map((r) => [r, [...word].length === 1 ? chinese.readingCount(word, r) : 0]));
    const heardTotal = sum([...heard.values()]);
    if (heardTotal === 0) {
      splitByWeight(common, 1);
      continue;
    }
    for (const [reading, group] of readings) splitByWeight(group, Math.max(heard.get(reading) / heardTotal, 0.005));
  }
  return shares;
}

const PARTS = ['n', 'v', 'a', 'r'];

// The part of speech a sense is in, from its other renderings ("light; ray" a noun, "light;
// gentle; relaxed" an adjective) or else the entry's other senses: shares of n, v, a, r.
function senseProfile(wordnet, parsed, position, key) {
  const profile = { n: 0, v: 0, a: 0, r: 0 };
  const addFrom = (found) => {
    for (const { headword, verb, nominal } of found) {
      const word = headword.toLowerCase();
      if (nominal) profile.n += 1;
      if (word === key) continue;
      if (verb) profile.v += 1;
      else if (!word.includes(' ') && wordnet.taggedTotal(word) > 0) {
        for (const pos of PARTS) if (pos !== 'v') profile[pos] += wordnet.taggedAs(word, pos) / wordnet.taggedTotal(word);
      }
    }
  };
  addFrom(parsed[position]);
  if (PARTS.every((pos) => profile[pos] === 0)) parsed.forEach((found, i) => i !== position && addFrom(found));
  return sum(PARTS.map((pos) => profile[pos])) > 0 ? profile : undefined;
}

// How often the English word is used in the part of speech of the sense ("to face" is a verb,
// "face" mostly a noun; "light; gentle" an adjective, "light" mostly a noun), from WordNet's
// tagged corpus; even odds for a word it never met.
function partOfSpeechShare(wordnet, key, verb, profile) {
  const total = wordnet.taggedTotal(key);
  const share = (pos) => (wordnet.taggedAs(key, pos) + 0.5) / (total + 2);
  if (verb) return share('v');
  const nouns = ['n', 'a', 'r'];
  const nonVerb = sum(nouns.map(share));
  // Without a profile the sense is taken to be in the word's own mix of parts of speech; the
  // profile is a guess, so it decides only in part.
  const weight = profile ? sum(nouns.map((pos) => profile[pos])) : 0;
  const sense = (pos) => (weight > 0 ? profile[pos] / weight : share(pos) / nonVerb);
  return (1 - WEIGHTS.profile) * nonVerb + WEIGHTS.profile * sum(nouns.map((pos) => sense(pos) * share(pos)));
}

// The kind of word a jieba tag names: n (places and bodies, which jieba tags as names even
// when common, like 城市, included), v, a, r (adverb), or "other" for a person's name, a
// function word (preposition, pronoun, classifier …), an idiom or a bound morpheme.
export function tagClass(tag) {
  if (/^(n|nz|ng|ns|nt|t|s|f|an|j)$/.test(tag)) return 'n';
  if (/^(v|vn|vd|vi|vq)$/.test(tag)) return 'v';
  if (/^(a|ad|b|z)$/.test(tag)) return 'a';
  if (tag === 'd') return 'r';
  return 'other';
}

// Whether the part of speech the Chinese word is mostly used in (jieba's tag) suits the
// sense: 别 "to leave" is mostly "don't", 由 "to follow" mostly "by", 乔 "tall" a morpheme
// of names; 1 when it suits, less when it does not, nothing known when jieba lacks the word.
function tagFit(wordnet, key, verb, tag) {
  if (tag === undefined) return 1;
  const kind = tagClass(tag);
  if (kind === 'other') return WEIGHTS.otherTag;
  // jieba often tags a verb as a noun (问 "to ask"); the gloss's "to" says more.
  if (verb) return kind === 'v' || kind === 'n' ? 1 : WEIGHTS.mismatchedTag;
  if (kind === 'v') return WEIGHTS.mismatchedTag;
  // A non-verb sense: the nearer the word's kind to how the English word is used, the better.
  const total = wordnet.taggedTotal(key);
  if (total === 0) return 1;
  const share = (pos) => wordnet.taggedAs(key, pos) / total;
  const best = Math.max(share('n'), share('a'), share('r'));
  return best > 0 ? WEIGHTS.mismatchedTag + (1 - WEIGHTS.mismatchedTag) * (share(kind) / best) : 1;
}

// How often a Chinese word is used, per million words: the weighted mean of the corpora.
export const frequencyOf = (chinese, word) =>
  chinese.frequencies(word).reduce((total, f, i) => total + WEIGHTS.corpora[i] * f, 0) / sum(WEIGHTS.corpora);

function scoreOf(sources, entry, share, position, key, hit, profile) {
  const { chinese, wordnet } = sources;
  const { penalty, verb, rendering } = hit;
  const word = entry.chinese;
  const length = [...word].length;
  // How often the word is used, in a tempered scale, and how much of that use is this sense.
  const fit = share * partOfSpeechShare(wordnet, key, verb, profile) * tagFit(wordnet, key, verb, chinese.tag(word));
  let score = WEIGHTS.frequency * Math.log10(frequencyOf(chinese, word) + 0.01) + Math.log10(fit);
  // The bonuses of the sense a word is best known by are for that sense's own headword, not
  // for the verb of its phrase or the noun of its modified noun.
  const whole = !hit.fromPhrase && !hit.modified;
  if (whole && position === 0 && rendering === 0) score += WEIGHTS.headline;
  // A word taught early is an everyday word, in the sense it is best known by.
  const level = chinese.hskLevel.get(word);
  if (whole && level !== undefined && position === 0) score += WEIGHTS.hsk * (7 - level);
  if (length === 1) score -= WEIGHTS.character;
  if (length > 4) score -= WEIGHTS.long;
  if (hit.fromPhrase) score -= WEIGHTS[hit.fromPhrase];
  if (hit.modified) score -= WEIGHTS.modified;
  return score - penalty;
}

// The weaker headwords a gloss implies besides its own. "paternal uncle", "cow's milk": a
// modified noun no dictionary lists as a word of its own is also a meaning of the noun alone.
// "Chinese language", "Japanese person": a language or a people is a meaning of its adjective.
const PEOPLE_AND_LANGUAGES = new Set(['language', 'person', 'people']);
// "to fall ill", "to get drunk", "to go mad": a verb of becoming and an adjective is a
// meaning of the adjective, since a Chinese adjective is also the verb of becoming so (生病
// "sick", 喝醉 "drunk", 发疯 "mad").
const BECOMING = new Set(['fall', 'get', 'become', 'go', 'grow']);
// Whether WordNet's tagged corpus meets the word mostly as an adjective ("go abroad" and "go
// upstairs" name a place, not a state).
const mostlyAdjective = (wordnet, word) =>
  wordnet.has(word, 'a') && ['n', 'v', 'r'].every((pos) => wordnet.taggedAs(word, pos) <= wordnet.taggedAs(word, 'a'));
function withImpliedHeadwords(wordnet, found) {
  const more = [];
  for (const hit of found) {
    const words = hit.headword.split(' ');
    const adjective = words.length === 2 && words[1].toLowerCase();
    if (hit.verb && !hit.fromPhrase && BECOMING.has(words[0].toLowerCase()) && mostlyAdjective(wordnet, adjective)) {
      more.push({ ...hit, headword: words[1], verb: false, fromPhrase: 'becoming' });
    }
    if (hit.verb || hit.fromPhrase || words.length !== 2 || wordnet.isLemma(hit.headword.toLowerCase())) continue;
    const noun = words[1].toLowerCase();
    if (/^[A-Z]/.test(words[0]) && PEOPLE_AND_LANGUAGES.has(noun)) more.push({ ...hit, headword: words[0], modified: true });
    // A name ("Carl's Jr", "Greater London") or a kind of an acronym ("embodied AI") names one
    // thing, not what its last word names: 卡乐星 is no meaning of "Jr", 具身智能 none of "AI".
    else if (/^[A-Z]/.test(words[1])) continue;
    else if (wordnet.has(noun, 'n')) more.push({ ...hit, headword: words[1], modified: true });
    // "window curtains": a modified plural is a meaning of the singular noun (窗帘 "curtain").
    else if (/[^s]s$/.test(noun) && wordnet.has(noun.slice(0, -1), 'n') && !Object.hasOwn(FUNCTION_WORDS, words[0].toLowerCase())) more.push({ ...hit, headword: words[1].slice(0, -1), modified: true });
  }
  return [...found, ...more];
}

// The spelling a headword is shown and looked up in: the lower-case one when CC-CEDICT has it
// ("china" 瓷器, not "China"), else its most used one ("Chinese").
export function mainSpelling(key, spellings) {
  if (!spellings || spellings.size === 0 || spellings.has(key)) return key;
  return [...spellings].sort((a, b) => b[1] - a[1] || (a[0] < b[0] ? -1 : 1))[0][0];
}

export const newHeadword = () => ({ spellings: new Map(), candidates: new Map(), verbs: new Set(), becoming: new Set(), far: new Set() });

// headword (lower case) -> { spellings: Map(spelling -> count), candidates: Map(chinese -> score),
//   verbs: Set(chinese words given for its verb sense), becoming: Set(chinese words given only
//   for a verb of becoming and this adjective, 生病 of "fall ill"), far: Set(chinese words
//   CC-CEDICT gives for it only with a note of a form or register far from everyday use, 帐
//   "(bound form) curtain") }
export function collectSenses(sources) {
  const { wordnet } = sources;
  const labels = noteLabels(sources.cedict);
  const parsedEntries = sources.cedict.map((entry) => {
    const senses = entry.glosses.filter((g) => !/^CL:/.test(g));
    const parsed = senses.map((gloss) => headwordsOf(gloss, labels));
    return { entry, senses, parsed, weights: senseWeights(senses, parsed, sources) };
  });
  const shares = entryShares(parsedEntries, sources.chinese);
  // A verb of becoming adds to an adjective CC-CEDICT glosses on its own, never makes one: a
  // participle such as "debased" stays a form of its verb.
  const glossed = new Set(parsedEntries.flatMap(({ parsed }) => parsed.flat().map((hit) => hit.headword.toLowerCase())));
  const hits = new Map(); // headword -> Map(chinese -> [{ score, name }])
  const headwords = new Map();
  for (const { entry, senses, parsed, weights } of parsedEntries) {
    const total = weightOf(weights);
    parsed.forEach((found, position) => {
      for (const hit of withImpliedHeadwords(wordnet, found)) {
        const key = hit.headword.toLowerCase();
        if (hit.fromPhrase === 'becoming' && !glossed.has(key)) continue;
        let headword = headwords.get(key);
        if (!headword) headwords.set(key, (headword = newHeadword()));
        headword.spellings.set(hit.headword, (headword.spellings.get(hit.headword) ?? 0) + 1);
        if (hit.verb) headword.verbs.add(entry.chinese);
        if (!hits.has(key)) hits.set(key, new Map());
        const byChinese = hits.get(key);
        if (!byChinese.has(entry.chinese)) byChinese.set(entry.chinese, []);
        const profile = senseProfile(wordnet, parsed, position, key);
        const share = (shares.get(entry) * weights[position][hit.rendering]) / total;
        byChinese.get(entry.chinese).push({
          score: scoreOf(sources, entry, share, position, key, hit, profile),
          name: /^[A-Z]/.test(entry.pinyin),
          gloss: senses[position],
          becoming: hit.fromPhrase === 'becoming',
          far: hit.unspoken === true,
        });
      }
    });
  }
  // The best reading of each Chinese word counts, and every further gloss that gives the same
  // word for this headword adds a little: entries that agree make a safer meaning. A name
  // (尼斯 "Nice") is a weak meaning of a word also written in lower case ("nice"), unlike
  // 中文 of "Chinese".
  for (const [key, byChinese] of hits) {
    const headword = headwords.get(key);
    const lowerCase = headword.spellings.has(key);
    for (const [word, scores] of byChinese) {
      const best = Math.max(...scores.map(({ score, name }) => score - (name && lowerCase ? WEIGHTS.name : 0)));
      // The same gloss under two readings of one word is one gloss.
      const glosses = new Set(scores.map((s) => s.gloss)).size;
      headword.candidates.set(word, best + WEIGHTS.agreement * Math.min(glosses - 1, 3));
      if (scores.every((s) => s.becoming)) headword.becoming.add(word);
      if (scores.every((s) => s.far)) headword.far.add(word);
    }
  }
  return headwords;
}

// A single character used less than this often (per million words) is almost never a word on
// its own today: CC-CEDICT glosses archaic characters with everyday English (虺 and 癠 "sick").
// Compounds are not judged so: the corpora miss most of them (停尸间, 大修道院).
const RARE_CHARACTER = 0.5;
const ENOUGH_COMMON = 2;
export const isRareCharacter = (chinese, word) => [...word].length === 1 && frequencyOf(chinese, word) < RARE_CHARACTER;

// The best equivalents, best first, without the weak tail: those far below the best one
// before ECDICT's weight for it (order: chinese -> weight) is added. A rare character
// (rare(word)) is left out when at least two others remain, so a word whose only equivalents
// are rare keeps them (氙 "xenon", 蠓 "midge").
export function rankedSenses(candidates, limit = MAX_SENSES, order = new Map(), rare = () => false, stray = () => false) {
  const ranked = [...candidates].sort((a, b) => b[1] - a[1] || (a[0] < b[0] ? -1 : 1));
  if (ranked.length === 0) return [];
  const [bestWord, best] = ranked[0];
  const floor = best - WEIGHTS.order * (order.get(bestWord) ?? 0) - 1;
  // A later equivalent that is another word's meaning named here in passing (stray(word)) goes.
  const aboveFloor = ranked.filter(([w, score], i) => i === 0 || (score > floor && !stray(w))).map(([w]) => w);
  const common = aboveFloor.filter((w) => !rare(w));
  const chosen = common.length >= ENOUGH_COMMON ? common : aboveFloor;
  // A single character already contained in a word chosen before it adds nothing (类 after
  // 类型); one ranked before the word holds a sense of its own (轻 "light" before 轻松).
  return chosen.filter((w, i) => i === 0 || [...w].length > 1 || !chosen.slice(0, i).some((o) => o.includes(w))).slice(0, limit);
}

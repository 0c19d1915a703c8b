// Words CC-CEDICT glosses too seldom for its reversal to find them, taken from ECDICT as a
// learner's dictionary renders them: names of places, countries, peoples and languages,
// abbreviations ("FBI", "e.g."), and everyday words no gloss names ("chandelier").
import { withoutNotes } from './forms.mjs';

const MAX_RENDERINGS = 3;

// ECDICT's first renderings: those of the line of the part of speech WordNet's tagged corpus
// meets the word in most ("mere" is an adjective, 仅仅的, before the noun's 小湖), else of its
// first line, as it writes them ("加拿大的").
function firstRenderings(lines, wordnet, key) {
  const uses = (pos) => (pos === undefined ? 0 : wordnet.taggedAs(key, pos));
  const line = lines.reduce((best, l) => (uses(l.pos) > uses(best.pos) ? l : best), lines[0]);
  return line.words.map(([word]) => word).slice(0, MAX_RENDERINGS);
}

// A key wvdc can store: letters, joined by full stops, apostrophes, hyphens and spaces
// ("e.g.", "o'clock"), whose first three characters give a bucket ("a.m." and "a lot" give none).
function storable(key) {
  if (!/^[a-z][a-z.' -]*$/.test(key)) return false;
  const [c1, c2, c3] = [...key.padEnd(3, 'a')].map((c) => c.charCodeAt(0) - 97);
  const bucket = c1 * 676 + c2 * 26 + c3;
  return bucket >= 0 && bucket < 17576;
}
// An abbreviation of a few letters with full stops ("U.S.", "e.g."): ECDICT ranks none of them.
const abbreviation = (spelling) => /^([A-Za-z]\.){2,4}$/.test(spelling);

// Adds ECDICT's words a learner meets that list (key -> [spelling, meaning]) lacks; and for a
// name or abbreviation it has ("London", "Dr") whose first meaning ECDICT does not give, puts
// ECDICT's first renderings first: CC-CEDICT glosses names mostly in longer names ("Greater
// London" 大伦敦地区) or in other words' notes ("TL;DR" 太长不看).
export function addEcdictWords(list, { ecdictEntries, wordnet }, maxSenses) {
  const byKey = new Map();
  for (const [spelling, lines] of ecdictEntries) {
    const key = spelling.toLowerCase();
    if (!storable(key) || (!lines.learners && !abbreviation(spelling) && !list.has(key))) continue;
    // The capitalised spelling of a name before a lower-case word's ("Polish" and "polish"
    // share a key; the list already has the word).
    if (!byKey.has(key) || (/[A-Z]/.test(spelling) && !/[A-Z]/.test(byKey.get(key)[0]))) byKey.set(key, [spelling, lines]);
  }
  // A short word's abbreviation with its full stop ("Capt.", "Feb."), as a reader also finds it
  // without one, when no word has that spelling.
  for (const [spelling, lines] of ecdictEntries) {
    const bare = spelling.slice(0, -1);
    if (/^[A-Z][a-z]{1,4}\.$/.test(spelling) && !list.has(bare.toLowerCase()) && !byKey.has(bare.toLowerCase()) && storable(bare.toLowerCase())) {
      byKey.set(bare.toLowerCase(), [bare, lines]);
    }
  }
  for (const [key, [spelling, lines]] of byKey) {
    const renderings = firstRenderings(lines, wordnet, key);
    if (renderings.length === 0) continue;
    const entry = list.get(key);
    if (!entry) {
      list.set(key, [spelling, renderings.join('；')]);
      continue;
    }
    if (!/[A-Z]/.test(spelling) || !/[A-Z]/.test(entry[0])) continue;
    const all = lines.flatMap(({ words }) => words.flat());
    // ECDICT gives a meaning itself or a longer word made of it (中国 in 中国的), not a part of
    // it (亚 of 亚洲人) or a word around it (大伦敦地区 around 伦敦).
    const given = (sense) => { const s = withoutNotes(sense); return all.some((w) => w === s || ([...s].length > 1 && w.includes(s))); };
    // An abbreviation keeps only the meanings ECDICT gives it: the others belong to a word
    // spelled alike or to a synonym's other sense ("USA" is no 美洲, "EU" no 铕 of "Eu").
    const senses = /^[A-Z]{2,}$/.test(spelling) && entry[1].split('；').some(given) ? entry[1].split('；').filter(given) : entry[1].split('；');
    if (given(senses[0])) {
      list.set(key, [entry[0], senses.join('；')]);
      continue;
    }
    const rest = senses.filter((s) => !renderings.includes(withoutNotes(s)));
    list.set(key, [entry[0], [...renderings, ...rest].slice(0, maxSenses).join('；')]);
  }
}

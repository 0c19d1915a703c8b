// What an English gloss of CC-CEDICT offers as headwords, and how far its notes say the
// Chinese word is from everyday use ("(literary)", "(bound form)", "(chemistry)" …).

// Glosses that name no English equivalent.
const NOISE = [
  /variant of/i, /^see /i, /^see also/i, /^also (written|pr\.|called|spelled)/i, /surname/i, /^CL:/,
  /^abbr\./i, /abbreviation/i, /^used in /i, /^(classifier|measure word)\b/i, /^pr\. /i, /^erhua/i,
  /^(Japanese|Korean|Cantonese|Taiwanese|Hokkien|Wu dialect)\b/i, /^radical/i, /^(one of|name of)/i,
  /^phonetic/i, /^(interjection|particle)\b/i, /^\(?onom/i, /^(euphemism|euph\.)/i, /^(slang|Internet slang)\b/i,
];
// A verb keeps its meaning before a preposition ("look at", "wait for") but not before a
// particle ("go out", "give up").
const PREPOSITIONS = new Set(['to', 'of', 'in', 'on', 'at', 'with', 'for', 'from', 'about', 'into']);
const PARTICLES = new Set(['up', 'out', 'off', 'down', 'away', 'back', 'over']);
const FILLER = new Set(['sb', 'sth', "sb's", "one's", 'oneself', 'someone', 'something', 'etc']);

// Notes that mark a word a learner would not use for the plain sense: a form that is no word
// on its own, a register away from everyday speech, a figure of speech, a set phrase.
const FAR = /^(bound form|literary|old|archaic|arch\.|classical|dialect|Tw|HK|Tw, HK|Hong Kong|Taiwan|Cantonese|slang|Internet slang|vulgar|derog\.|jocular|honorific|humble|polite|courteous|formal|euphemism|idiom|proverb|saying|name|loanword|neologism|Buddhism|Taoism)\b/;
const FIGURATIVE = /^(fig\.|lit\. and fig\.|by extension|lit\.)/;
// Of those, the notes of a word a learner would not say for the plain sense at all: a bound
// form, an old, literary or dialect word, slang (帐 "(bound form) curtain").
const UNSPOKEN = /^(bound form|literary|old|archaic|arch\.|classical|dialect|slang|Internet slang|vulgar)\b/;
// Notes that say nothing about how common the word is.
const NEUTRAL = /^(coll\.|colloquial|attributive|PRC|s|sb|sth|adjective|adverb|noun|verb)$/;

// The notes CC-CEDICT uses as labels: short ones that recur ("(chemistry)", "(computing)",
// "(math.)"), unlike a one-off "(uncomfortable etc)".
export function noteLabels(cedict) {
  const counts = new Map();
  for (const { glosses } of cedict) {
    for (const gloss of glosses) {
      for (const [, note] of gloss.matchAll(/\(([^()]*)\)/g)) counts.set(note, (counts.get(note) ?? 0) + 1);
    }
  }
  return new Set([...counts].filter(([note, count]) => count >= 8 && /^[A-Za-z.]+( [A-Za-z.]+)?$/.test(note)).map(([note]) => note));
}

// The penalty of a gloss's notes: far from everyday use, figurative, or a field's term.
function notePenalty(gloss, labels) {
  let penalty = 0;
  for (const { 0: whole, 1: note, index } of gloss.matchAll(/\(([^()]*)\)/g)) {
    if (FAR.test(note)) penalty = Math.max(penalty, 1);
    else if (FIGURATIVE.test(note)) penalty = Math.max(penalty, 0.5);
    // A field's label stands first ("(chemistry) parent"); after the words a note only
    // narrows them ("to pay (money)").
    else if (index === 0 && whole && labels.has(note) && !NEUTRAL.test(note) && !/^(of|for|in|on|as|a|an|the|esp|e\.g|i\.e|to)\b/.test(note)) {
      penalty = Math.max(penalty, 0.6);
    }
  }
  return penalty;
}

// The English headwords a gloss offers: the gloss itself when it is a short plain phrase.
export function headwordsOf(gloss, labels = new Set()) {
  if (NOISE.some((re) => re.test(gloss))) return [];
  const found = [];
  const penalty = notePenalty(gloss, labels);
  const unspoken = [...gloss.matchAll(/\(([^()]*)\)/g)].some(([, note]) => UNSPOKEN.test(note));
  // Notes in parentheses go first: they may hold Chinese examples and semicolons of their own.
  const plain = gloss.replace(/\([^()]*\)/g, ' ').replace(/\([^()]*\)/g, ' ');
  // Renderings are parted by "; " ("TL;DR" is one word, not "TL" and "DR").
  for (const [rendering, raw] of plain.split(/;\s+/).entries()) {
    let part = raw;
    if (/[\u3000-\u9fff|[\]()]/.test(part) || NOISE.some((re) => re.test(part.trim()))) continue;
    part = part.replace(/["“”]/g, '').replace(/\s+/g, ' ').trim();
    const verb = /^to (?!be )\S/i.test(part);
    // "the dead", "the rich": an adjective with the article names people, a noun.
    const nominal = /^the \S/i.test(part);
    // "media, esp. news media": a narrowing afterthought is no part of the headword.
    part = part.replace(/,? (esp|e\.g|i\.e|usu|usually|in particular)\b.*$/, '');
    // "London, capital of United Kingdom": a name and what it is.
    part = part.replace(/^([A-Z][a-z]+(?: [A-Z][a-z]+){0,2}), [a-z].*$/, '$1');
    part = part.replace(/^((to be|to|a|an|the) )+(?=\S)/i, '').replace(/[.,!?…]+$/, '').trim();
    // "to feel that ...": the clause a verb takes is no part of the verb.
    if (verb) part = part.replace(/ that$/, '');
    const all = part.split(' ');
    // "sb", "sth" and the like only stand in for an object; alone they are the word itself.
    const words = all.length > 1 ? all.filter((w) => !FILLER.has(w.toLowerCase())) : all;
    // "to let sb do sth", "to ask sb to do sth": the action that follows is no part of the verb.
    if (verb && words.length > 1 && all.some((w) => FILLER.has(w.toLowerCase()))) {
      while (words.length > 1 && /^(to|do)$/i.test(words.at(-1))) words.pop();
    }
    if (words.length === 0 || words.length > 3) continue;
    const phrase = words.join(' ');
    if (/^[A-Za-z][A-Za-z'-]*( [A-Za-z][A-Za-z'-]*)*$/.test(phrase) && !/['-]$/.test(phrase)) {
      found.push({ headword: phrase, fromPhrase: false, verb, nominal, penalty, unspoken, rendering });
      // "look at", "go out": the verb alone is what a reader looks up; it is the whole meaning
      // of a verb before a preposition, a weak one before a particle.
      const second = words.length === 2 && words[1].toLowerCase();
      if (PREPOSITIONS.has(second)) found.push({ headword: words[0], fromPhrase: 'preposition', verb, penalty, rendering });
      if (PARTICLES.has(second)) found.push({ headword: words[0], fromPhrase: 'particle', verb, penalty, rendering });
    }
  }
  // "writing implement (pen, pencil etc)": the kinds a noun gloss names are its words too.
  const kinds = /\(((?:[a-z]+, )+[a-z]+),? etc\.?\)/.exec(gloss);
  if (kinds && !/^to /i.test(gloss)) {
    for (const headword of kinds[1].split(', ')) found.push({ headword, fromPhrase: false, verb: false, penalty: penalty + 0.3, rendering: 1 });
  }
  return found;
}

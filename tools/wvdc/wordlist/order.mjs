// How early ECDICT lists a Chinese word for an English word, as a weight from 0 (not listed)
// to 1 (the first rendering of the part of speech the word is mostly used in). ECDICT lists
// the renderings of each part of speech in the order a learner expects them ("n. 房子, 住宅,
// 机构"); which part of speech comes first is weighed by how often WordNet's tagged corpus
// met the word in it ("stand" is mostly a verb: 站 before the noun's 站立).
import { frequencyOf, WEIGHTS } from './senses.mjs';

// The spelling to look up: the lower-case one when CC-CEDICT has it ("china" 瓷器, not
// "China"), else its most used one ("Chinese").
function spellingOf(key, spellings) {
  if (!spellings || spellings.size === 0 || spellings.has(key)) return key;
  return [...spellings].sort((a, b) => b[1] - a[1] || (a[0] < b[0] ? -1 : 1))[0][0];
}

// chinese -> weight, for the Chinese words ECDICT lists for the headword.
export function everydayOrder({ ecdict, wordnet, chinese }, key, spellings, candidates = []) {
  const lines = ecdict(spellingOf(key, spellings)) ?? [];
  const total = wordnet.taggedTotal(key);
  // A part of speech the tagged corpus never met is still possible; a line without one counts
  // as the word's main one.
  const partShare = (pos) =>
    pos === undefined || total === 0 ? 1 : ((wordnet.taggedAs(key, pos) + 1) / (total + 1)) ** WEIGHTS.orderPart;
  const lineWeights = lines.map(({ pos }, i) => partShare(pos) / (i + 1) ** WEIGHTS.orderLine);
  const best = Math.max(...lineWeights);
  const common = (word) => {
    const f = frequencyOf(chinese, word);
    return f === 0 ? WEIGHTS.orderUnknown : Math.min(1, f / WEIGHTS.orderCommon) ** 0.5;
  };
  const order = new Map();
  lines.forEach(({ words }, i) => {
    words.forEach((forms, j) => {
      const weight = lineWeights[i] / best / (j + 1) ** WEIGHTS.orderRendering;
      for (const word of forms) {
        const w0 = weight * common(word);
        if (w0 > (order.get(word) ?? 0)) order.set(word, w0);
        for (const c of candidates) {
          if (c.length < 2 || c === word || !word.includes(c)) continue;
          const w = weight * WEIGHTS.orderContained * common(c);
          if (w > (order.get(c) ?? 0)) order.set(c, w);
        }
      }
    });
  });
  return order;
}

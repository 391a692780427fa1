// The page's side of the HTML view on screen. The program keeps the document; this
// script reports what the user does to it, applies the program's changes, and gives
// the page sendMessage(text) and callNative(name, args...) to call the program.
// Loaded once per page, whether the page names it or the view injects it.
(function () {
  'use strict';
  if (window.kel) {
    return;
  }
  var channel = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.kelChannel;
  var replies = {};
  var nextReply = 1;
  var lastValues = new WeakMap();
  var dragSource = null;

  function generation() {
    var meta = document.querySelector('meta[name="kel-generation"]');
    return meta ? Number(meta.getAttribute('content')) : 0;
  }

  function post(message) {
    if (!channel) {
      return;
    }
    message.g = generation();
    channel.postMessage(JSON.stringify(message));
  }

  function uidOf(element) {
    for (var e = element; e && e.nodeType === 1; e = e.parentNode) {
      var uid = e.getAttribute('data-kel-uid');
      if (uid) {
        return Number(uid);
      }
    }
    return 0;
  }

  function byUid(uid) {
    return document.querySelector('[data-kel-uid="' + Number(uid) + '"]');
  }

  // The closest element (the element itself included) that carries the attribute.
  function closestWith(element, name) {
    for (var e = element; e && e.nodeType === 1; e = e.parentNode) {
      if (e.hasAttribute(name)) {
        return e;
      }
    }
    return null;
  }

  function isCheckable(element) {
    var tag = element.tagName.toLowerCase();
    var type = (element.getAttribute('type') || '').toLowerCase();
    return tag === 'toggle' || (tag === 'input' && (type === 'checkbox' || type === 'radio'));
  }

  function isChecked(element) {
    return element.tagName.toLowerCase() === 'toggle' ? element.hasAttribute('checked') : element.checked;
  }

  function isDisabled(element) {
    return element.disabled === true || element.hasAttribute('disabled');
  }

  // ---- Calls of the program --------------------------------------------------------------

  // Calls a native function; the promise gives its result (undefined when the program
  // did not handle the call).
  function callNativeFrom(element, name, args) {
    var id = nextReply++;
    var promise = new Promise(function (resolve) {
      replies[id] = resolve;
    });
    post({k: 'call', name: String(name), args: args, uid: uidOf(element), reply: id});
    return promise;
  }

  window.sendMessage = function (text) {
    return callNativeFrom(document.activeElement, 'sendMessage', [String(text)]);
  };

  // callNative(name, args...); callNative(name, [args...]) passes the list's items.
  window.callNative = function (name) {
    var args = Array.prototype.slice.call(arguments, 1);
    if (args.length === 1 && Array.isArray(args[0])) {
      args = args[0];
    }
    return callNativeFrom(document.activeElement, name, args);
  };

  // ---- The user's input --------------------------------------------------------------------

  // A changed value: reported with its new text; the program then sends the change
  // handlers. Check boxes, radios and toggles change by clicks (below).
  // The value of a control; an edit-lookup reactor's is its text (or its editor's).
  function valueOf(element) {
    if ('value' in element) {
      return String(element.value);
    }
    if (element.tagName.toLowerCase() === 'reactor') {
      var editor = element.querySelector('input, textarea');
      return editor ? String(editor.value) : element.textContent.trim();
    }
    return null;
  }

  function onInput(event) {
    var element = event.target;
    if (!element || element.nodeType !== 1 || !uidOf(element) || isCheckable(element)) {
      return;
    }
    var value = valueOf(element);
    if (value === null) {
      return;
    }
    if (lastValues.get(element) === value) {
      return;
    }
    lastValues.set(element, value);
    post({k: 'change', uid: uidOf(element), v: value});
  }

  document.addEventListener('input', onInput, true);
  document.addEventListener('change', onInput, true);

  // A click, reported on the innermost element of the program's document once the
  // page's own handlers ran; for a check box, radio or toggle with its checked state
  // before and after (a page may toggle its toggles itself).
  window.addEventListener('click', function (event) {
    var target = event.target;
    if (!target || target.nodeType !== 1) {
      return;
    }
    var uid = uidOf(target);
    var element = uid ? byUid(uid) : null;
    if (!element) {
      return;
    }
    var checkable = isCheckable(element) && !isDisabled(element);
    var was = false;
    if (checkable) {
      was = lastValues.has(element) ? lastValues.get(element)
          : (element.tagName.toLowerCase() === 'toggle' ? isChecked(element) : !isChecked(element));
    }
    setTimeout(function () {
      if (!checkable) {
        post({k: 'click', uid: uid});
        return;
      }
      var now = isChecked(element);
      lastValues.set(element, now);
      post({k: 'click', uid: uid, was: was, checked: now});
    }, 0);
  }, true);

  document.addEventListener('dblclick', function (event) {
    var element = closestWith(event.target, 'ondblclick');
    if (element && !isDisabled(element)) {
      post({k: 'dblclick', uid: uidOf(element)});
    }
  });

  document.addEventListener('contextmenu', function (event) {
    event.preventDefault();
    post({k: 'menu', uid: uidOf(event.target)});
  });

  // Drag sources are the elements that name a drag function; a drop the page does
  // not take itself calls "OnDropDrag" with the source's id and the id of the cell
  // it fell on (empty outside any cell).
  function makeDraggable(root) {
    var sources = root.querySelectorAll('[onmousedragrequest]');
    for (var i = 0; i < sources.length; ++i) {
      sources[i].setAttribute('draggable', 'true');
    }
  }

  document.addEventListener('dragstart', function (event) {
    dragSource = closestWith(event.target, 'onmousedragrequest');
    if (!dragSource) {
      return;
    }
    event.dataTransfer.effectAllowed = 'copyMove';
    event.dataTransfer.setData('text/plain', dragSource.id || '');
    var name = dragSource.getAttribute('onmousedragrequest');
    if (typeof window[name] === 'function') {
      window[name](dragSource, event);
    }
  });

  document.addEventListener('dragover', function (event) {
    if (dragSource) {
      event.preventDefault();
    }
  });

  window.addEventListener('drop', function (event) {
    var source = dragSource;
    dragSource = null;
    if (!source || event.defaultPrevented) {
      return;
    }
    event.preventDefault();
    var cell = event.target && event.target.closest ? event.target.closest('td[id], th[id]') : null;
    callNativeFrom(source, 'OnDropDrag', [source.id || '', cell ? cell.id : '']);
  });

  // ---- Keys --------------------------------------------------------------------------------
  // Enter and Escape go to the program before the page sees them (after the input
  // typed before them): the dialog takes them first, and hands back those it does
  // not take (keyDefault).

  // Enter in a text area stays the page's (a new line in order with the text typed
  // around it); the program is told of it all the same.
  function keepKey(event) {
    if (!event.isTrusted || (event.key !== 'Enter' && event.key !== 'Escape') || event.isComposing) {
      return;
    }
    var target = event.target;
    var used = event.key === 'Enter' && target && target.tagName && target.tagName.toLowerCase() === 'textarea'
        && !target.readOnly && !target.disabled;
    if (!used) {
      event.preventDefault();
      event.stopImmediatePropagation();
    }
    post({k: 'key', vk: event.key === 'Enter' ? 13 : 27, down: event.type === 'keydown', used: used});
  }

  window.addEventListener('keydown', keepKey, true);
  window.addEventListener('keyup', keepKey, true);

  function keyDefault(key) {
    var target = document.activeElement || document.body;
    var name = key === 13 ? 'Enter' : 'Escape';
    var event = new KeyboardEvent('keydown', {key: name, code: name, bubbles: true, cancelable: true});
    if (!target.dispatchEvent(event)) {
      return;
    }
    var tag = target.tagName ? target.tagName.toLowerCase() : '';
    if (key === 13 && (tag === 'button' || tag === 'a') && !isDisabled(target)) {
      target.click();
      return;
    }
    post({k: 'unused', vk: key});
  }

  // ---- The program's changes ---------------------------------------------------------------

  // Markup from the program, parsed inert: no script element, no handler attribute
  // and no script address survives.
  function parseInert(markup) {
    var template = document.createElement('template');
    template.innerHTML = markup;
    var content = template.content;
    var scripts = content.querySelectorAll('script');
    for (var i = 0; i < scripts.length; ++i) {
      scripts[i].remove();
    }
    var all = content.querySelectorAll('*');
    for (var j = 0; j < all.length; ++j) {
      cleanAttributes(all[j]);
    }
    return content;
  }

  function cleanAttributes(element) {
    for (var i = element.attributes.length - 1; i >= 0; --i) {
      var name = element.attributes[i].name.toLowerCase();
      var value = element.attributes[i].value.replace(/\s+/g, '').toLowerCase();
      if ((name === 'href' || name === 'src' || name === 'action' || name === 'formaction' || name === 'xlink:href')
          && value.indexOf('javascript:') === 0) {
        element.removeAttribute(element.attributes[i].name);
      }
    }
  }

  function setAttributes(element, attributes) {
    var wanted = {};
    for (var i = 0; i < attributes.length; ++i) {
      wanted[attributes[i][0].toLowerCase()] = true;
    }
    wanted['data-kel-uid'] = true;
    if (element.hasAttribute('onmousedragrequest') || wanted.onmousedragrequest) {
      wanted.draggable = true;
    }
    for (var j = element.attributes.length - 1; j >= 0; --j) {
      var present = element.attributes[j].name.toLowerCase();
      // data- attributes that the program does not name are the page script's own.
      if (!wanted[present] && present.indexOf('data-') !== 0) {
        element.removeAttribute(element.attributes[j].name);
      }
    }
    for (var k = 0; k < attributes.length; ++k) {
      if (element.getAttribute(attributes[k][0]) !== attributes[k][1]) {
        element.setAttribute(attributes[k][0], attributes[k][1]);
      }
    }
    cleanAttributes(element);
    makeDraggable(element.parentNode || element);
  }

  function setValue(element, value) {
    if (isCheckable(element)) {
      setChecked(element, value === true);
      return;
    }
    var text = value === null || value === undefined ? '' : String(value);
    var tag = element.tagName.toLowerCase();
    if (tag === 'select') {
      for (var i = 0; i < element.options.length; ++i) {
        var option = element.options[i];
        if (option.value === text || option.text === text) {
          element.selectedIndex = i;
          break;
        }
      }
    } else if (tag === 'input' || tag === 'textarea') {
      if (element.value !== text) {
        element.value = text;
      }
    } else if (tag === 'reactor' && element.querySelector('input, textarea')) {
      var editor = element.querySelector('input, textarea');
      if (editor.value !== text) {
        editor.value = text;
      }
    } else {
      element.textContent = text;
    }
    lastValues.set(element, valueOf(element));
  }

  function setChecked(element, checked) {
    if (element.tagName.toLowerCase() === 'toggle') {
      if (checked) {
        element.setAttribute('checked', '');
      } else {
        element.removeAttribute('checked');
      }
    } else {
      element.checked = checked;
    }
    lastValues.set(element, checked);
  }

  function apply(change) {
    var element = byUid(change.uid);
    if (!element) {
      return;
    }
    switch (change.op) {
    case 'markup': {
      var fresh = parseInert(change.html).firstElementChild;
      if (!fresh) {
        return;
      }
      var attributes = [];
      for (var i = 0; i < fresh.attributes.length; ++i) {
        attributes.push([fresh.attributes[i].name, fresh.attributes[i].value]);
      }
      setAttributes(element, attributes);
      if (change.content) {
        element.replaceChildren.apply(element, Array.prototype.slice.call(fresh.childNodes));
        makeDraggable(element);
      }
      break;
    }
    case 'state':
      if (isCheckable(element)) {
        setChecked(element, change.checked);
      }
      if ('disabled' in element) {
        element.disabled = change.disabled;
      }
      if (change.disabled) {
        element.setAttribute('disabled', '');
      } else {
        element.removeAttribute('disabled');
      }
      break;
    case 'value':
      setValue(element, change.v);
      break;
    case 'remove':
      element.remove();
      break;
    case 'scroll':
      element.scrollIntoView({block: 'nearest'});
      break;
    }
  }

  window.kel = {
    // Applies the program's changes in order.
    patch: function (changes) {
      for (var i = 0; i < changes.length; ++i) {
        apply(changes[i]);
      }
    },
    // Runs a page function for the program: {v: result} or {e: error text}.
    callPage: function (name, args) {
      var f = window[name];
      if (typeof f !== 'function') {
        return JSON.stringify({e: 'no page function ' + name});
      }
      try {
        var result = f.apply(window, args);
        return JSON.stringify(result === undefined ? {} : {v: result});
      } catch (error) {
        return JSON.stringify({e: String(error)});
      }
    },
    // The program's answer to a native call.
    reply: function (id, answer) {
      var resolve = replies[id];
      delete replies[id];
      if (resolve) {
        resolve(answer.v);
      }
    },
    // A key the dialog did not take: the page's own use, else back to the dialog.
    keyDefault: keyDefault,
    // Where an element is in the view, in CSS pixels (for tests driving real input).
    rectOf: function (uid) {
      var element = byUid(uid);
      if (!element) {
        return JSON.stringify(null);
      }
      var r = element.getBoundingClientRect();
      return JSON.stringify([r.left, r.top, r.width, r.height]);
    },
    // Answers once everything before it has been handled (for tests).
    ping: function () {
      return 'pong';
    }
  };

  function ready() {
    makeDraggable(document);
    var controls = document.querySelectorAll('input, select, textarea, toggle');
    for (var i = 0; i < controls.length; ++i) {
      lastValues.set(controls[i], isCheckable(controls[i]) ? isChecked(controls[i]) : String(controls[i].value));
    }
    post({k: 'ready'});
    // Painted twice after the load: the page is on screen.
    requestAnimationFrame(function () {
      requestAnimationFrame(function () {
        post({k: 'painted'});
      });
    });
  }

  if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', ready);
  } else {
    ready();
  }
})();

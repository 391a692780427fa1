// Edit lookup: a text box that proposes, while the user types, the options the program
// suggests for it. The element is written as <reactor type="EditLookup" id="..."
// suggestor="EditLookupSuggestor">; its text content is its value. The program answers
// the native call "editLookupSuggestor"(id, typed) with one suggestion per line.
(function () {
  "use strict";

  // The program's answer through the page bridge (callNative gives a promise).
  function askProgram(id, typed) {
    if (typeof window.callNative !== "function") return Promise.resolve("");
    try {
      return Promise.resolve(window.callNative("editLookupSuggestor", id, typed)).then(function (answer) {
        if (answer === undefined || answer === null) return "";
        return typeof answer === "string" ? answer : String(answer.value !== undefined ? answer.value : answer);
      });
    } catch (e) {
      return Promise.resolve("");
    }
  }

  function attach(reactor) {
    // The program writes the value as the reactor's text, which replaces the box.
    if (reactor.querySelector(":scope > input")) return;
    var input = document.createElement("input");
    input.type = "text";
    input.autocomplete = "off";
    input.value = reactor.textContent.trim();
    input.disabled = reactor.hasAttribute("disabled");
    var list = null;
    var active = -1;

    // The bridge reports the box's value as the reactor's, like any control's.
    function commit(text) {
      input.value = text;
      input.dispatchEvent(new Event("change", { bubbles: true }));
    }
    function close() {
      if (list) { list.remove(); list = null; active = -1; }
    }
    function show(lines) {
      close();
      if (!lines.length) return;
      list = document.createElement("ul");
      list.className = "lookup-list";
      lines.forEach(function (line) {
        var item = document.createElement("li");
        item.textContent = line;
        item.addEventListener("mousedown", function (e) { e.preventDefault(); commit(line); close(); });
        list.appendChild(item);
      });
      reactor.appendChild(list);
    }
    function highlight(step) {
      if (!list) return;
      var items = list.children;
      if (active >= 0 && items[active]) items[active].classList.remove("active");
      active = Math.max(0, Math.min(items.length - 1, active + step));
      items[active].classList.add("active");
      items[active].scrollIntoView({ block: "nearest" });
    }

    input.addEventListener("input", function () {
      var typed = input.value;
      askProgram(reactor.id, typed).then(function (answer) {
        if (input.value !== typed) return;   // typed on meanwhile
        show(answer ? answer.split("\n") : []);
      });
    });
    input.addEventListener("keydown", function (e) {
      if (e.key === "ArrowDown") { highlight(1); e.preventDefault(); }
      else if (e.key === "ArrowUp") { highlight(-1); e.preventDefault(); }
      else if (e.key === "Enter" && list && active >= 0) {
        commit(list.children[active].textContent); close(); e.preventDefault(); e.stopPropagation();
      } else if (e.key === "Escape") { close(); }
    });
    input.addEventListener("blur", close);

    reactor.textContent = "";
    reactor.appendChild(input);
  }

  window.EditLookup = {
    attachAll: function (root) {
      (root || document).querySelectorAll('reactor[type="EditLookup"]').forEach(attach);
    },
  };
})();

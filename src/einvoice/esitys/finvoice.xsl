<?xml version="1.0" encoding="ISO-8859-1"?>
<!-- Modified 6.11.2012 10:46 -->
<!-- Kelvion ohjelmakoodista tallentama versio 3.4.2019 -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="html" version="4.01" doctype-public="-//W3C//DTD HTML 4.01 Transitional//EN" doctype-system="http://www.w3.org/TR/html4/loose.dtd"/>
  <!-- InvoiceDetails/DefinitionDetails -tietojen tulostuspaikan valinta: 1=ylös, 2=alas-->
<xsl:variable name="InvoiceDetails_DefinitionDetails_paikka" select="1"/>

<!-- Tekstit alkavat -->
<xsl:variable name="txtINVOICE">LASKU</xsl:variable>
<xsl:variable name="txtCREDITNOTE">HYVITYSLASKU</xsl:variable>
<xsl:variable name="txtDIRECTPAYMENT">SUORAMAKSU</xsl:variable>
<xsl:variable name="txtCONFIDENTIAL">TURVAKIELTO</xsl:variable>
<xsl:variable name="txtCOPY">KOPIO</xsl:variable>
<xsl:variable name="txtCANCEL">PERUUTUS</xsl:variable>
<xsl:variable name="txtSeller">Myyjä</xsl:variable>
<xsl:variable name="txtInvoiceRecipientPartyDetails">Laskun vastaanottaja</xsl:variable>
<xsl:variable name="txtBuyerOrganisationName">Ostaja</xsl:variable>
<xsl:variable name="txtInvoiceRecipientContact">Laskun vastaanottajan yhteystiedot</xsl:variable>
<xsl:variable name="txtContactPersonName">Yhteyshenkilö</xsl:variable>
<xsl:variable name="txtPhoneNumber">Puhelin</xsl:variable>
<xsl:variable name="txtFaxNumber">Faksi</xsl:variable>
<xsl:variable name="txtEmailaddressIdentifier">Sähköposti</xsl:variable>
<xsl:variable name="txtWebaddressIdentifier">Kotisivu</xsl:variable>
<xsl:variable name="txtOrganisationUnitNumber">OVT-tunnus</xsl:variable>
<xsl:variable name="txtSiteCode">Toimipaikka</xsl:variable>
<xsl:variable name="txtEpiPaymentInstructionId">Maksun tunniste</xsl:variable>
<xsl:variable name="txtInvoiceDate">Laskun päivä</xsl:variable>
<xsl:variable name="txtInvoiceNumber">Laskunro</xsl:variable>
<xsl:variable name="txtOriginalInvoiceNumber">Hyvitettävä lasku</xsl:variable>
<xsl:variable name="txtInvoicingPeriod">Laskutuskausi</xsl:variable>
<xsl:variable name="txtSellerReferenceIdentifier">Myyjän viite</xsl:variable>
<xsl:variable name="txtBuyerReferenceIdentifier">Ostajan viite</xsl:variable>
<xsl:variable name="txtOrderIdentifier">Tilausnumero</xsl:variable>
<xsl:variable name="txtOrderDate">Tilauspäivä</xsl:variable>
<xsl:variable name="txtOrdererName">Tilaaja</xsl:variable>
<xsl:variable name="txtOrderConfirmationIdentifier">Tilausvahvistus</xsl:variable>
<xsl:variable name="txtSalesPersonName">Myyjän yhteyshenkilö</xsl:variable>
<xsl:variable name="txtAgreementIdentifier">Sopimus</xsl:variable>
<xsl:variable name="txtPartyIdentifier">Y-tunnus</xsl:variable>
<xsl:variable name="txtBuyerPartyIdentifier">Ostajan Y-tunnus</xsl:variable>
<xsl:variable name="txtBuyersSellerIdentifier">Toimittajanumero</xsl:variable>
<xsl:variable name="txtSellersBuyerIdentifier">Asiakasnumero</xsl:variable>
<xsl:variable name="txtNotification">Ilmoitus</xsl:variable>
<xsl:variable name="txtRegistrationNumberIdentifier">Rekisterinumero</xsl:variable>
<xsl:variable name="txtController">Tarkastaja</xsl:variable>
<xsl:variable name="txtProjectReferenceIdentifier">Projektiviite</xsl:variable>
<xsl:variable name="txtEpiInstructedAmount">Maksettava</xsl:variable>
<xsl:variable name="txtInvoiceDueDate">Eräpäivä</xsl:variable>
<xsl:variable name="txtEpiNameAddressDetails">Saaja</xsl:variable>
<xsl:variable name="txtEpiAccountID">IBAN</xsl:variable>
<xsl:variable name="txtEpiBfiIdentifier">BIC</xsl:variable>
<xsl:variable name="txtEpiRemittanceInfoIdentifier">Viitenumero</xsl:variable>
<xsl:variable name="txtCreditLimitAmount">Luottoraja</xsl:variable>
<xsl:variable name="txtCreditInterestPercent">Luoton korko</xsl:variable>
<xsl:variable name="txtOperationLimitAmount">Käyttöraja</xsl:variable>
<xsl:variable name="txtMonthlyAmount">Kuukausierä</xsl:variable>
<xsl:variable name="txtPaymentStatusCode">Maksun tila</xsl:variable>
<xsl:variable name="txtPaymentStatusNotPaid">Maksamatta</xsl:variable>
<xsl:variable name="txtPaymentStatusPartlyPaid">Osittain maksettu</xsl:variable>
<xsl:variable name="txtPaymentStatusPaid">Maksettu</xsl:variable>
<xsl:variable name="txtPaymentMethodText">Maksutapa</xsl:variable>
<xsl:variable name="txtPaymentOverDueFineDetails">Viivästyskorko</xsl:variable>
<xsl:variable name="txtPaymentOverDueFixedAmount">Viivästysmaksu</xsl:variable>
<xsl:variable name="txtPaymentTermsFreeText">Maksuehto</xsl:variable>
<xsl:variable name="txtCashDiscountDate">Kassa-alennuspäivä</xsl:variable>
<xsl:variable name="txtCashDiscountPercent">Kassa-alennus</xsl:variable>
<xsl:variable name="txtCashDiscountBaseAmount">Kassa-alennuksen peruste</xsl:variable>
<xsl:variable name="txtCashDiscountAmount">Kassa-alennuksen määrä</xsl:variable>
<xsl:variable name="txtCashDiscountExcludingVatAmount">Kassa-alennus veroton</xsl:variable>
<xsl:variable name="txtCashDiscountVat">Kassa-alennuksen alv</xsl:variable>
<xsl:variable name="txtReducedInvoiceVatIncludedAmount">Maksettava alennuksella</xsl:variable>
<xsl:variable name="txtInvoiceSender">Laskun lähettäjä</xsl:variable>
<xsl:variable name="txtFactoringAgreementIdentifier">Rahoitussopimus</xsl:variable>
<xsl:variable name="txtFactoringPartyName">Rahoittaja</xsl:variable>
<xsl:variable name="txtInvoiceFreeText">Lisätiedot</xsl:variable>
<xsl:variable name="txtArticleIdentifier">Tuotenro</xsl:variable>
<xsl:variable name="txtArticleName">Kuvaus</xsl:variable>
<xsl:variable name="txtDeliveredQuantity">Toimitettu</xsl:variable>
<xsl:variable name="txtOrderedQuantity">Tilattu</xsl:variable>
<xsl:variable name="txtConfirmedQuantity">Vahvistettu</xsl:variable>
<xsl:variable name="txtInvoicedQuantity">Laskutettu</xsl:variable>
<xsl:variable name="txtUnitPriceAmount">A-hinta</xsl:variable>
<xsl:variable name="txtRowDiscount">Alennus</xsl:variable>
<xsl:variable name="txtVat">Alv %</xsl:variable>
<xsl:variable name="txtVatAmount">Alv</xsl:variable>
<xsl:variable name="txtVatExcludedAmount">Veroton</xsl:variable>
<xsl:variable name="txtRowAmount">Yhteensä</xsl:variable>
<xsl:variable name="txtBuyerArticleIdentifier">Ostajan tuotenro</xsl:variable>
<xsl:variable name="txtEanCode">EAN</xsl:variable>
<xsl:variable name="txtArticleGroupIdentifier">Tuoteryhmä</xsl:variable>
<xsl:variable name="txtSerialNumberIdentifier">Sarjanumero</xsl:variable>
<xsl:variable name="txtRowIdentifier">Tilausviite</xsl:variable>
<xsl:variable name="txtRowIdentifierDate">Tilauspäivä</xsl:variable>
<xsl:variable name="txtRowDeliveryDates">Toimitus</xsl:variable>
<xsl:variable name="txtRowDeliveryIdentifier">Toimitusviite</xsl:variable>
<xsl:variable name="txtRowQuotationIdentifier">Tarjousviite</xsl:variable>
<xsl:variable name="txtRequestOfQuotationIdentifier">Tarjouspyyntö</xsl:variable>
<xsl:variable name="txtPriceListIdentifier">Hinnasto</xsl:variable>
<xsl:variable name="txtOriginalInvoice">Alkuperäinen lasku</xsl:variable>
<xsl:variable name="txtUsedQuantity">Kulutus</xsl:variable>
<xsl:variable name="txtMeterReadingDates">Lukemat</xsl:variable>
<xsl:variable name="txtCalculatedQuantity">Laskettu määrä</xsl:variable>
<xsl:variable name="txtAveragePriceAmount">Keskihinta</xsl:variable>
<xsl:variable name="txtRowDiscountType">Alennuksen laji</xsl:variable>
<xsl:variable name="txtProposedAccountIdentifier">Tiliöintiehdotus</xsl:variable>
<xsl:variable name="txtShortProposedAccountIdentifier">Tiliöintiehdotus (lyhyt)</xsl:variable>
<xsl:variable name="txtNormalProposedAccountIdentifier">Tiliöintiehdotus (tili)</xsl:variable>
<xsl:variable name="txtProposedAccountText">Tiliöintiehdotuksen selite</xsl:variable>
<xsl:variable name="txtAccountDimension">Kustannuspaikka</xsl:variable>
<xsl:variable name="txtSellerAccountText">Myyjän tiliöintiteksti</xsl:variable>
<xsl:variable name="txtTerminalAddress">Terminaaliosoite</xsl:variable>
<xsl:variable name="txtWaybillIdentifier">Rahtikirja</xsl:variable>
<xsl:variable name="txtDeliveryNoteIdentifier">Lähete</xsl:variable>
<xsl:variable name="txtDeliverer">Toimittaja</xsl:variable>
<xsl:variable name="txtManufacturer">Valmistaja</xsl:variable>
<xsl:variable name="txtCountryOfOrigin">Alkuperämaa</xsl:variable>
<xsl:variable name="txtDiscountDetails">Alennukset</xsl:variable>
<xsl:variable name="txtVatSpecification">ALV-erittely</xsl:variable>
<xsl:variable name="txtVatRatePercent">Verokanta</xsl:variable>
<xsl:variable name="txtVatBaseAmount">Veroton</xsl:variable>
<xsl:variable name="txtVatRateAmount">Vero</xsl:variable>
<xsl:variable name="txtInvoiceTotalVatExcludedAmount">Veroton yhteensä</xsl:variable>
<xsl:variable name="txtInvoiceTotalVatAmount">Arvonlisävero yhteensä</xsl:variable>
<xsl:variable name="txtInvoiceTotalRoundoffAmount">Pyöristys</xsl:variable>
<xsl:variable name="txtINVOICETOTAL">LASKU YHTEENSÄ</xsl:variable>
<xsl:variable name="txtExchangeRate">Valuuttakurssi</xsl:variable>
<xsl:variable name="txtOtherCurrencyAmountVatExcludedAmount">Veroton muussa valuutassa</xsl:variable>
<xsl:variable name="txtOtherCurrencyAmountVatIncludedAmount">Verollinen muussa valuutassa</xsl:variable>
<xsl:variable name="txtVirtualBankBarcode">Virtuaaliviivakoodi</xsl:variable>
<xsl:variable name="txtInvoiceUrl">Linkit</xsl:variable>
<xsl:variable name="txtLink">Linkki</xsl:variable>
<xsl:variable name="txtDefinitionDetails">Lisätiedot</xsl:variable>
<xsl:variable name="txtDeliveryParty">Toimitusosoite</xsl:variable>
<xsl:variable name="txtDeliveryDetails">Toimitustiedot</xsl:variable>
<xsl:variable name="txtDeliveryDate">Toimituspäivä</xsl:variable>
<xsl:variable name="txtDeliveryPeriodDetails">Toimitusjakso</xsl:variable>
<xsl:variable name="txtDeliveryMethod">Toimitustapa</xsl:variable>
<xsl:variable name="txtDeliveryTerms">Toimitusehto</xsl:variable>
<xsl:variable name="txtShipmentParty">Lähettäjä</xsl:variable>
<xsl:variable name="txtModeOfTransport">Kuljetusmuoto</xsl:variable>
<xsl:variable name="txtCarrierName">Kuljettaja</xsl:variable>
<xsl:variable name="txtDestination">Määränpää</xsl:variable>
<xsl:variable name="txtPackageDetails">Kollitiedot</xsl:variable>
<xsl:variable name="txtSpecificationDetails">Erittely</xsl:variable>
<xsl:variable name="txtPartialPaymentDetails">Osamaksun tiedot</xsl:variable>
<xsl:variable name="txtPaidAmount">Maksettu</xsl:variable>
<xsl:variable name="txtUnPaidAmount">Maksamatta</xsl:variable>
<xsl:variable name="txtInterestPercent">Korko</xsl:variable>
<xsl:variable name="txtProsessingCostsAmount">Käsittelykulut</xsl:variable>
<xsl:variable name="txtPartialPaymentDueDate">Eräpäivä</xsl:variable>
<xsl:variable name="txtVatIncludedAmount">Verollinen</xsl:variable>
<xsl:variable name="txtPartialPaymentReferenceIdentifier">Viitenumero</xsl:variable>
<xsl:variable name="txtControlStamp">Tarkastusleima</xsl:variable>
<xsl:variable name="txtAcceptanceStamp">Hyväksymisleima</xsl:variable>
<xsl:variable name="txtSellerDetails">Myyjän tiedot</xsl:variable>
<xsl:variable name="txtHomeTownName">Kotipaikka</xsl:variable>
<xsl:variable name="txtTaxCode">ALV-numero</xsl:variable>
<xsl:variable name="txtVatRegistration">Alv-rekisteröinti</xsl:variable>
<xsl:variable name="txtTaxRegistration">Ennakkoperintärekisteri</xsl:variable>
<xsl:variable name="txtSellerAccount">Pankkitili</xsl:variable>
<xsl:variable name="txtInvoiceRecipientAddress">Verkkolaskuosoite</xsl:variable>
<xsl:variable name="txtOverDuePayment">Erääntynyt maksu</xsl:variable>
<xsl:variable name="txtOriginalDueDate">Alkuperäinen eräpäivä</xsl:variable>
<xsl:variable name="txtOriginalInvoiceTotalAmount">Alkuperäinen summa</xsl:variable>
<xsl:variable name="txtPaidDate">Maksupäivä</xsl:variable>
<xsl:variable name="txtCollection">Perintä</xsl:variable>
<xsl:variable name="txtInterest">Korko</xsl:variable>
<xsl:variable name="txtEur">euroa</xsl:variable>
<xsl:variable name="txtVatCodeAB">Marginaaliverotus (käytetyt tavarat, taide-, keräily- ja antiikkiesineet)</xsl:variable>
<xsl:variable name="txtVatCodeAE">Käännetty verovelvollisuus</xsl:variable>
<xsl:variable name="txtVatCodeE">Veroton</xsl:variable>
<xsl:variable name="txtVatCodeG">Veroton vienti EU:n ulkopuolelle</xsl:variable>
<xsl:variable name="txtVatCodeO">Arvonlisäveron soveltamisalan ulkopuolella</xsl:variable>
<xsl:variable name="txtVatCodeS">Yleinen verokanta</xsl:variable>
<xsl:variable name="txtVatCodeZ">Nollaverokanta</xsl:variable>
<xsl:variable name="txtVatCodeZEG">Tavaroiden yhteisömyynti</xsl:variable>
<xsl:variable name="txtVatCodeZES">Palvelujen yhteisömyynti</xsl:variable>
<!-- Tekstit loppuivat -->

<xsl:variable name="smallLetters" select="'abcdefghijklmnopqrstuvwxyzåäö'"/>
<xsl:variable name="capitalLetters" select="'ABCDEFGHIJKLMNOPQRSTUVWXYZÅÄÖ'"/>

<!-- Rivitaulukon sarakkeet: sarake näytetään, kun jollakin rivillä tai alirivillä on sen tieto. -->
<xsl:variable name="rows" select="/Finvoice/InvoiceRow | /Finvoice/InvoiceRow/SubInvoiceRow"/>
<xsl:variable name="colArticleIdentifier" select="boolean($rows/ArticleIdentifier[normalize-space()] | $rows/SubArticleIdentifier[normalize-space()])"/>
<xsl:variable name="colDeliveredQuantity" select="boolean($rows/DeliveredQuantity[normalize-space()] | $rows/SubDeliveredQuantity[normalize-space()])"/>
<xsl:variable name="colOrderedQuantity" select="boolean($rows/OrderedQuantity[normalize-space()] | $rows/SubOrderedQuantity[normalize-space()])"/>
<xsl:variable name="colConfirmedQuantity" select="boolean($rows/ConfirmedQuantity[normalize-space()] | $rows/SubConfirmedQuantity[normalize-space()])"/>
<xsl:variable name="colInvoicedQuantity" select="boolean($rows/InvoicedQuantity[normalize-space()] | $rows/SubInvoicedQuantity[normalize-space()])"/>
<xsl:variable name="colUnitPriceAmount" select="boolean($rows/UnitPriceAmount[normalize-space()] | $rows/SubUnitPriceAmount[normalize-space()])"/>
<xsl:variable name="colRowDiscount" select="boolean($rows/RowDiscountPercent[normalize-space()] | $rows/RowDiscountAmount[normalize-space()] | $rows/SubRowDiscountPercent[normalize-space()] | $rows/SubRowDiscountAmount[normalize-space()])"/>
<xsl:variable name="colRowVatRatePercent" select="boolean($rows/RowVatRatePercent[normalize-space()] | $rows/SubRowVatRatePercent[normalize-space()])"/>
<xsl:variable name="colRowVatAmount" select="boolean($rows/RowVatAmount[normalize-space()] | $rows/SubRowVatAmount[normalize-space()])"/>
<xsl:variable name="colRowVatExcludedAmount" select="boolean($rows/RowVatExcludedAmount[normalize-space()] | $rows/SubRowVatExcludedAmount[normalize-space()])"/>
<xsl:variable name="colRowAmount" select="boolean($rows/RowAmount[normalize-space()] | $rows/SubRowAmount[normalize-space()])"/>
<xsl:variable name="colCount" select="1 + number($colArticleIdentifier) + number($colDeliveredQuantity) + number($colOrderedQuantity) + number($colConfirmedQuantity) + number($colInvoicedQuantity) + number($colUnitPriceAmount) + number($colRowDiscount) + number($colRowVatRatePercent) + number($colRowVatAmount) + number($colRowVatExcludedAmount) + number($colRowAmount)"/>

<!-- Sivu -->
<xsl:template match="/">
  <xsl:apply-templates select="Finvoice"/>
</xsl:template>

<xsl:template match="Finvoice">
  <xsl:variable name="title">
    <xsl:call-template name="OutputTitle">
      <xsl:with-param name="invoiceTypeText" select="InvoiceDetails/InvoiceTypeText"/>
      <xsl:with-param name="originCode" select="InvoiceDetails/OriginCode"/>
      <xsl:with-param name="originText" select="InvoiceDetails/OriginText"/>
    </xsl:call-template>
  </xsl:variable>
  <html>
    <head>
      <title>
        <xsl:value-of select="$title"/>
        <xsl:text> - </xsl:text>
        <xsl:value-of select="SellerPartyDetails/SellerOrganisationName[1]"/>
        <xsl:text> - </xsl:text>
        <xsl:call-template name="OutputDate">
          <xsl:with-param name="theDate" select="InvoiceDetails/InvoiceDate"/>
          <xsl:with-param name="theFormat" select="InvoiceDetails/InvoiceDate/@Format"/>
        </xsl:call-template>
      </title>
      <link rel="stylesheet" type="text/css" href="Finvoice.css"/>
    </head>
    <body>
      <div class="InvoiceTypeText"><xsl:value-of select="$title"/></div>
      <table class="invoiceTop">
        <tr>
          <td class="invoiceTopLeft">
            <xsl:apply-templates select="." mode="sellerBlock"/>
          </td>
          <td class="invoiceTopRight">
            <table class="invoiceTopRight">
              <xsl:apply-templates select="." mode="invoiceData"/>
              <xsl:call-template name="OutputTitleDataRowSeparator"/>
              <xsl:apply-templates select="." mode="paymentData"/>
              <xsl:apply-templates select="." mode="termsData"/>
            </table>
          </td>
        </tr>
      </table>
      <xsl:if test="$InvoiceDetails_DefinitionDetails_paikka = 1">
        <xsl:call-template name="OutputDefinitionDetails">
          <xsl:with-param name="details" select="InvoiceDetails/DefinitionDetails"/>
        </xsl:call-template>
      </xsl:if>
      <xsl:call-template name="OutputDataDiv">
        <xsl:with-param name="className" select="'InvoiceFreeText'"/>
        <xsl:with-param name="content">
          <xsl:for-each select="InvoiceDetails/InvoiceFreeText | InvoiceDetails/InvoiceVatFreeText">
            <xsl:call-template name="OutputCurrentTextBR"/>
          </xsl:for-each>
        </xsl:with-param>
      </xsl:call-template>
      <xsl:apply-templates select="." mode="rowsTable"/>
      <xsl:apply-templates select="." mode="invoiceTotals"/>
      <xsl:call-template name="OutputInvoiceUrl"/>
      <xsl:if test="normalize-space(VirtualBankBarcode)">
        <div class="VirtualBankBarcode">
          <span class="title"><xsl:value-of select="$txtVirtualBankBarcode"/></span>
          <xsl:text> </xsl:text>
          <span class="barcode"><xsl:value-of select="VirtualBankBarcode"/></span>
        </div>
      </xsl:if>
      <xsl:if test="$InvoiceDetails_DefinitionDetails_paikka = 2">
        <xsl:call-template name="OutputDefinitionDetails">
          <xsl:with-param name="details" select="InvoiceDetails/DefinitionDetails"/>
        </xsl:call-template>
      </xsl:if>
      <xsl:apply-templates select="." mode="deliveryDetails"/>
      <xsl:if test="SpecificationDetails/SpecificationFreeText">
        <div class="SpecificationDetails">
          <div class="title"><xsl:value-of select="$txtSpecificationDetails"/></div>
          <pre>
            <xsl:for-each select="SpecificationDetails/SpecificationFreeText">
              <xsl:value-of select="."/>
              <xsl:text>&#10;</xsl:text>
            </xsl:for-each>
          </pre>
        </div>
      </xsl:if>
      <xsl:call-template name="OutputInvoiceAnyPartyDetails"/>
      <xsl:apply-templates select="PartialPaymentDetails"/>
      <xsl:if test="normalize-space(ControlStampText) or normalize-space(AcceptanceStampText)">
        <div class="stamps">
          <xsl:call-template name="OutputSomething">
            <xsl:with-param name="title" select="$txtControlStamp"/>
            <xsl:with-param name="value" select="string(ControlStampText)"/>
          </xsl:call-template>
          <xsl:call-template name="OutputSomething">
            <xsl:with-param name="title" select="$txtAcceptanceStamp"/>
            <xsl:with-param name="value" select="string(AcceptanceStampText)"/>
          </xsl:call-template>
        </div>
      </xsl:if>
      <xsl:apply-templates select="." mode="sellerDetails"/>
    </body>
  </html>
</xsl:template>

<!-- Vasen yläosa: myyjä, laskun vastaanottaja, ostaja ja vastaanottajan yhteystiedot -->
<xsl:template match="Finvoice" mode="sellerBlock">
  <xsl:if test="SellerPartyDetails">
    <div class="SellerPartyDetails">
      <div class="title"><xsl:value-of select="$txtSeller"/></div>
      <div class="data">
        <xsl:for-each select="SellerPartyDetails/SellerOrganisationName | SellerPartyDetails/SellerOrganisationDepartment">
          <xsl:call-template name="OutputCurrentTextBR"/>
        </xsl:for-each>
        <xsl:apply-templates select="SellerPartyDetails/SellerPostalAddressDetails" mode="address"/>
        <xsl:call-template name="OutputTextBR">
          <xsl:with-param name="text" select="SellerContactPersonName"/>
        </xsl:call-template>
        <xsl:call-template name="OutputTextBR">
          <xsl:with-param name="text" select="SellerCommunicationDetails/SellerPhoneNumberIdentifier"/>
        </xsl:call-template>
        <xsl:if test="normalize-space(SellerCommunicationDetails/SellerEmailaddressIdentifier)">
          <xsl:call-template name="FormatEmail">
            <xsl:with-param name="email" select="SellerCommunicationDetails/SellerEmailaddressIdentifier"/>
          </xsl:call-template>
          <br/>
        </xsl:if>
      </div>
    </div>
  </xsl:if>
  <xsl:if test="InvoiceRecipientPartyDetails">
    <div class="InvoiceRecipient">
      <div class="title"><xsl:value-of select="$txtInvoiceRecipientPartyDetails"/></div>
      <div class="data">
        <xsl:for-each select="InvoiceRecipientPartyDetails/InvoiceRecipientOrganisationName | InvoiceRecipientPartyDetails/InvoiceRecipientDepartment">
          <xsl:call-template name="OutputCurrentTextBR"/>
        </xsl:for-each>
        <xsl:apply-templates select="InvoiceRecipientPartyDetails/InvoiceRecipientPostalAddressDetails" mode="address"/>
      </div>
    </div>
  </xsl:if>
  <xsl:if test="BuyerPartyDetails">
    <div class="BuyerPartyDetails">
      <div class="title"><xsl:value-of select="$txtBuyerOrganisationName"/></div>
      <div class="data">
        <xsl:for-each select="BuyerPartyDetails/BuyerOrganisationName | BuyerPartyDetails/BuyerOrganisationDepartment">
          <xsl:call-template name="OutputCurrentTextBR"/>
        </xsl:for-each>
        <xsl:apply-templates select="BuyerPartyDetails/BuyerPostalAddressDetails" mode="address"/>
        <xsl:call-template name="OutputTextBR">
          <xsl:with-param name="text" select="BuyerContactPersonName"/>
        </xsl:call-template>
        <xsl:call-template name="OutputTextBR">
          <xsl:with-param name="text" select="BuyerCommunicationDetails/BuyerPhoneNumberIdentifier"/>
        </xsl:call-template>
        <xsl:if test="normalize-space(BuyerCommunicationDetails/BuyerEmailaddressIdentifier)">
          <xsl:call-template name="FormatEmail">
            <xsl:with-param name="email" select="BuyerCommunicationDetails/BuyerEmailaddressIdentifier"/>
          </xsl:call-template>
          <br/>
        </xsl:if>
      </div>
    </div>
  </xsl:if>
  <xsl:if test="normalize-space(concat(InvoiceRecipientContactPersonName, InvoiceRecipientCommunicationDetails/InvoiceRecipientPhoneNumberIdentifier, InvoiceRecipientCommunicationDetails/InvoiceRecipientEmailaddressIdentifier, InvoiceRecipientPartyDetails/InvoiceRecipientPartyIdentifier, InvoiceRecipientOrganisationUnitNumber))">
    <div class="InvoiceRecipientContact">
      <div class="title"><xsl:value-of select="$txtInvoiceRecipientContact"/></div>
      <div class="data">
        <xsl:call-template name="OutputTextBR">
          <xsl:with-param name="text" select="InvoiceRecipientContactPersonName"/>
        </xsl:call-template>
        <xsl:call-template name="OutputTextBR">
          <xsl:with-param name="text" select="InvoiceRecipientCommunicationDetails/InvoiceRecipientPhoneNumberIdentifier"/>
        </xsl:call-template>
        <xsl:call-template name="OutputTextBR">
          <xsl:with-param name="text" select="InvoiceRecipientCommunicationDetails/InvoiceRecipientEmailaddressIdentifier"/>
        </xsl:call-template>
        <xsl:call-template name="OutputTextBR">
          <xsl:with-param name="text" select="InvoiceRecipientPartyDetails/InvoiceRecipientPartyIdentifier"/>
        </xsl:call-template>
        <xsl:call-template name="OutputTextBR">
          <xsl:with-param name="text" select="InvoiceRecipientOrganisationUnitNumber"/>
        </xsl:call-template>
      </div>
    </div>
  </xsl:if>
</xsl:template>

<!-- Postiosoite: katu, postilokero, postinumero ja -toimipaikka, maa -->
<xsl:template match="*" mode="address">
  <xsl:for-each select="*[contains(local-name(), 'StreetName')]">
    <xsl:call-template name="OutputCurrentTextBR"/>
  </xsl:for-each>
  <xsl:call-template name="OutputTextBR">
    <xsl:with-param name="text" select="*[contains(local-name(), 'PostOfficeBoxIdentifier') or contains(local-name(), 'PostofficeBoxIdentifier')]"/>
  </xsl:call-template>
  <xsl:call-template name="OutputTextBR">
    <xsl:with-param name="text">
      <xsl:call-template name="BuildString">
        <xsl:with-param name="first" select="*[contains(local-name(), 'PostCodeIdentifier')]"/>
        <xsl:with-param name="second" select="*[contains(local-name(), 'TownName')]"/>
        <xsl:with-param name="separator" select="' '"/>
      </xsl:call-template>
    </xsl:with-param>
  </xsl:call-template>
  <xsl:call-template name="OutputTextBR">
    <xsl:with-param name="text">
      <xsl:call-template name="BuildCountryString">
        <xsl:with-param name="code" select="CountryCode"/>
        <xsl:with-param name="name" select="CountryName"/>
      </xsl:call-template>
    </xsl:with-param>
  </xsl:call-template>
</xsl:template>

<!-- Oikea yläosa: laskun tunnistetiedot -->
<xsl:template match="Finvoice" mode="invoiceData">
  <xsl:variable name="details" select="InvoiceDetails"/>
  <xsl:call-template name="OutputTitleDataRow">
    <xsl:with-param name="title" select="$txtEpiPaymentInstructionId"/>
    <xsl:with-param name="data" select="string(EpiDetails/EpiPaymentInstructionDetails/EpiPaymentInstructionId)"/>
  </xsl:call-template>
  <xsl:call-template name="OutputTitleDataRow">
    <xsl:with-param name="title" select="$txtInvoiceDate"/>
    <xsl:with-param name="data">
      <xsl:call-template name="OutputDate">
        <xsl:with-param name="theDate" select="$details/InvoiceDate"/>
        <xsl:with-param name="theFormat" select="$details/InvoiceDate/@Format"/>
      </xsl:call-template>
    </xsl:with-param>
  </xsl:call-template>
  <xsl:call-template name="OutputTitleDataRow">
    <xsl:with-param name="title" select="$txtInvoiceNumber"/>
    <xsl:with-param name="data" select="string($details/InvoiceNumber)"/>
  </xsl:call-template>
  <xsl:call-template name="OutputTitleDataRow">
    <xsl:with-param name="title" select="$txtOriginalInvoiceNumber"/>
    <xsl:with-param name="data" select="string($details/OriginalInvoiceNumber)"/>
  </xsl:call-template>
  <xsl:call-template name="OutputTitleDataRow">
    <xsl:with-param name="title" select="$txtInvoicingPeriod"/>
    <xsl:with-param name="data">
      <xsl:call-template name="OutputDatePeriod">
        <xsl:with-param name="theStartDate" select="$details/InvoicingPeriodStartDate"/>
        <xsl:with-param name="theStartDateFormat" select="$details/InvoicingPeriodStartDate/@Format"/>
        <xsl:with-param name="theEndDate" select="$details/InvoicingPeriodEndDate"/>
        <xsl:with-param name="theEndDateFormat" select="$details/InvoicingPeriodEndDate/@Format"/>
      </xsl:call-template>
    </xsl:with-param>
  </xsl:call-template>
  <xsl:call-template name="OutputTitleDataRow">
    <xsl:with-param name="title" select="$txtSellerReferenceIdentifier"/>
    <xsl:with-param name="data">
      <xsl:apply-templates select="$details/SellerReferenceIdentifier" mode="linkedText">
        <xsl:with-param name="link" select="$details/SellerReferenceIdentifierUrlText"/>
      </xsl:apply-templates>
    </xsl:with-param>
  </xsl:call-template>
  <xsl:call-template name="OutputTitleDataRow">
    <xsl:with-param name="title" select="$txtBuyerReferenceIdentifier"/>
    <xsl:with-param name="data" select="string($details/BuyerReferenceIdentifier)"/>
  </xsl:call-template>
  <xsl:call-template name="OutputTitleDataRow">
    <xsl:with-param name="title" select="$txtOrderIdentifier"/>
    <xsl:with-param name="data">
      <xsl:apply-templates select="$details/OrderIdentifier" mode="linkedText">
        <xsl:with-param name="link" select="$details/OrderIdentifierUrlText"/>
      </xsl:apply-templates>
    </xsl:with-param>
  </xsl:call-template>
  <xsl:call-template name="OutputTitleDataRow">
    <xsl:with-param name="title" select="$txtOrderDate"/>
    <xsl:with-param name="data">
      <xsl:call-template name="OutputDate">
        <xsl:with-param name="theDate" select="$details/OrderDate"/>
        <xsl:with-param name="theFormat" select="$details/OrderDate/@Format"/>
      </xsl:call-template>
    </xsl:with-param>
  </xsl:call-template>
  <xsl:call-template name="OutputTitleDataRow">
    <xsl:with-param name="title" select="$txtOrdererName"/>
    <xsl:with-param name="data" select="string($details/OrdererName)"/>
  </xsl:call-template>
  <xsl:call-template name="OutputTitleDataRow">
    <xsl:with-param name="title" select="$txtOrderConfirmationIdentifier"/>
    <xsl:with-param name="data">
      <xsl:call-template name="BuildString">
        <xsl:with-param name="first" select="$details/OrderConfirmationIdentifier"/>
        <xsl:with-param name="second">
          <xsl:call-template name="OutputDate">
            <xsl:with-param name="theDate" select="$details/OrderConfirmationDate"/>
            <xsl:with-param name="theFormat" select="$details/OrderConfirmationDate/@Format"/>
          </xsl:call-template>
        </xsl:with-param>
        <xsl:with-param name="separator" select="' / '"/>
      </xsl:call-template>
    </xsl:with-param>
  </xsl:call-template>
  <xsl:call-template name="OutputTitleDataRow">
    <xsl:with-param name="title" select="$txtSalesPersonName"/>
    <xsl:with-param name="data" select="string($details/SalesPersonName)"/>
  </xsl:call-template>
  <xsl:call-template name="OutputTitleDataRow">
    <xsl:with-param name="title" select="$txtAgreementIdentifier"/>
    <xsl:with-param name="data">
      <xsl:apply-templates select="$details/AgreementIdentifier" mode="linkedText">
        <xsl:with-param name="link" select="$details/AgreementIdentifierUrlText"/>
      </xsl:apply-templates>
      <xsl:if test="normalize-space($details/AgreementTypeText)">
        <xsl:value-of select="concat(' (', normalize-space($details/AgreementTypeText), ')')"/>
      </xsl:if>
    </xsl:with-param>
  </xsl:call-template>
  <xsl:call-template name="OutputTitleDataRow">
    <xsl:with-param name="title" select="$txtPartyIdentifier"/>
    <xsl:with-param name="data">
      <xsl:apply-templates select="SellerPartyDetails/SellerPartyIdentifier" mode="linkedText">
        <xsl:with-param name="link" select="SellerPartyDetails/SellerPartyIdentifierUrlText"/>
      </xsl:apply-templates>
    </xsl:with-param>
  </xsl:call-template>
  <xsl:call-template name="OutputTitleDataRow">
    <xsl:with-param name="title" select="$txtBuyerPartyIdentifier"/>
    <xsl:with-param name="data" select="string(BuyerPartyDetails/BuyerPartyIdentifier)"/>
  </xsl:call-template>
  <xsl:call-template name="OutputTitleDataRow">
    <xsl:with-param name="title" select="$txtBuyersSellerIdentifier"/>
    <xsl:with-param name="data" select="string($details/BuyersSellerIdentifier)"/>
  </xsl:call-template>
  <xsl:call-template name="OutputTitleDataRow">
    <xsl:with-param name="title" select="$txtSellersBuyerIdentifier"/>
    <xsl:with-param name="data" select="string($details/SellersBuyerIdentifier)"/>
  </xsl:call-template>
  <xsl:call-template name="OutputTitleDataRow">
    <xsl:with-param name="title" select="$txtNotification"/>
    <xsl:with-param name="data">
      <xsl:call-template name="BuildString">
        <xsl:with-param name="first" select="$details/NotificationIdentifier"/>
        <xsl:with-param name="second">
          <xsl:call-template name="OutputDate">
            <xsl:with-param name="theDate" select="$details/NotificationDate"/>
            <xsl:with-param name="theFormat" select="$details/NotificationDate/@Format"/>
          </xsl:call-template>
        </xsl:with-param>
        <xsl:with-param name="separator" select="' / '"/>
      </xsl:call-template>
    </xsl:with-param>
  </xsl:call-template>
  <xsl:call-template name="OutputTitleDataRow">
    <xsl:with-param name="title" select="$txtRegistrationNumberIdentifier"/>
    <xsl:with-param name="data" select="string($details/RegistrationNumberIdentifier)"/>
  </xsl:call-template>
  <xsl:call-template name="OutputTitleDataRow">
    <xsl:with-param name="title" select="$txtController"/>
    <xsl:with-param name="data">
      <xsl:call-template name="BuildString">
        <xsl:with-param name="first">
          <xsl:call-template name="BuildString">
            <xsl:with-param name="first" select="$details/ControllerIdentifier"/>
            <xsl:with-param name="second" select="$details/ControllerName"/>
            <xsl:with-param name="separator" select="' '"/>
          </xsl:call-template>
        </xsl:with-param>
        <xsl:with-param name="second">
          <xsl:call-template name="OutputDate">
            <xsl:with-param name="theDate" select="$details/ControlDate"/>
            <xsl:with-param name="theFormat" select="$details/ControlDate/@Format"/>
          </xsl:call-template>
        </xsl:with-param>
        <xsl:with-param name="separator" select="' / '"/>
      </xsl:call-template>
    </xsl:with-param>
  </xsl:call-template>
  <xsl:call-template name="OutputTitleDataRow">
    <xsl:with-param name="title" select="$txtProjectReferenceIdentifier"/>
    <xsl:with-param name="data" select="string($details/ProjectReferenceIdentifier)"/>
  </xsl:call-template>
</xsl:template>

<!-- Maksutiedot: maksettava, eräpäivä, saaja, tili, BIC ja viite -->
<xsl:template match="Finvoice" mode="paymentData">
  <xsl:variable name="instruction" select="EpiDetails/EpiPaymentInstructionDetails"/>
  <xsl:variable name="beneficiary" select="EpiDetails/EpiPartyDetails/EpiBeneficiaryPartyDetails"/>
  <xsl:call-template name="OutputTitleDataRow">
    <xsl:with-param name="title" select="$txtEpiInstructedAmount"/>
    <xsl:with-param name="class" select="'EpiInstructedAmount'"/>
    <xsl:with-param name="data">
      <xsl:call-template name="OutputAmount">
        <xsl:with-param name="amount" select="$instruction/EpiInstructedAmount"/>
        <xsl:with-param name="currency" select="$instruction/EpiInstructedAmount/@AmountCurrencyIdentifier"/>
      </xsl:call-template>
    </xsl:with-param>
  </xsl:call-template>
  <xsl:call-template name="OutputTitleDataRow">
    <xsl:with-param name="title" select="$txtInvoiceDueDate"/>
    <xsl:with-param name="class" select="'EpiDateOptionDate'"/>
    <xsl:with-param name="data">
      <xsl:choose>
        <xsl:when test="normalize-space($instruction/EpiDateOptionDate)">
          <xsl:call-template name="OutputDate">
            <xsl:with-param name="theDate" select="$instruction/EpiDateOptionDate"/>
            <xsl:with-param name="theFormat" select="$instruction/EpiDateOptionDate/@Format"/>
          </xsl:call-template>
        </xsl:when>
        <xsl:otherwise>
          <xsl:call-template name="OutputDate">
            <xsl:with-param name="theDate" select="InvoiceDetails/PaymentTermsDetails/InvoiceDueDate"/>
            <xsl:with-param name="theFormat" select="InvoiceDetails/PaymentTermsDetails/InvoiceDueDate/@Format"/>
          </xsl:call-template>
        </xsl:otherwise>
      </xsl:choose>
    </xsl:with-param>
  </xsl:call-template>
  <xsl:call-template name="OutputTitleDataRow">
    <xsl:with-param name="title" select="$txtEpiNameAddressDetails"/>
    <xsl:with-param name="class" select="'EpiNameAddressDetails'"/>
    <xsl:with-param name="data" select="string($beneficiary/EpiNameAddressDetails)"/>
  </xsl:call-template>
  <xsl:call-template name="OutputTitleDataRow">
    <xsl:with-param name="title" select="$txtEpiAccountID"/>
    <xsl:with-param name="class" select="'EpiAccountID'"/>
    <xsl:with-param name="data">
      <xsl:call-template name="OutputEpiAccountID">
        <xsl:with-param name="scheme" select="$beneficiary/EpiAccountID/@IdentificationSchemeName"/>
        <xsl:with-param name="account" select="$beneficiary/EpiAccountID"/>
      </xsl:call-template>
    </xsl:with-param>
  </xsl:call-template>
  <xsl:call-template name="OutputTitleDataRow">
    <xsl:with-param name="title" select="$txtEpiBfiIdentifier"/>
    <xsl:with-param name="class" select="'EpiBfiIdentifier'"/>
    <xsl:with-param name="data" select="string(EpiDetails/EpiPartyDetails/EpiBfiPartyDetails/EpiBfiIdentifier)"/>
  </xsl:call-template>
  <xsl:call-template name="OutputTitleDataRow">
    <xsl:with-param name="title" select="$txtEpiRemittanceInfoIdentifier"/>
    <xsl:with-param name="class" select="'EpiRemittanceInfoIdentifier'"/>
    <xsl:with-param name="data">
      <xsl:call-template name="OutputEpiRemittanceInfoIdentifier">
        <xsl:with-param name="erii" select="$instruction/EpiRemittanceInfoIdentifier"/>
      </xsl:call-template>
    </xsl:with-param>
  </xsl:call-template>
</xsl:template>

<!-- Luotto-, maksutila-, maksuehto-, lähettäjä- ja rahoitustiedot -->
<xsl:template match="Finvoice" mode="termsData">
  <xsl:variable name="details" select="InvoiceDetails"/>
  <xsl:if test="normalize-space(concat($details/CreditLimitAmount, $details/CreditInterestPercent, $details/OperationLimitAmount, $details/MonthlyAmount))">
    <xsl:call-template name="OutputTitleDataRowSeparator"/>
    <xsl:call-template name="OutputTitleDataRow">
      <xsl:with-param name="title" select="$txtCreditLimitAmount"/>
      <xsl:with-param name="data">
        <xsl:call-template name="OutputAmount">
          <xsl:with-param name="amount" select="$details/CreditLimitAmount"/>
          <xsl:with-param name="currency" select="$details/CreditLimitAmount/@AmountCurrencyIdentifier"/>
        </xsl:call-template>
      </xsl:with-param>
    </xsl:call-template>
    <xsl:call-template name="OutputTitleDataRow">
      <xsl:with-param name="title" select="$txtCreditInterestPercent"/>
      <xsl:with-param name="data">
        <xsl:call-template name="OutputPercentage">
          <xsl:with-param name="percent" select="$details/CreditInterestPercent"/>
        </xsl:call-template>
      </xsl:with-param>
    </xsl:call-template>
    <xsl:call-template name="OutputTitleDataRow">
      <xsl:with-param name="title" select="$txtOperationLimitAmount"/>
      <xsl:with-param name="data">
        <xsl:call-template name="OutputAmount">
          <xsl:with-param name="amount" select="$details/OperationLimitAmount"/>
          <xsl:with-param name="currency" select="$details/OperationLimitAmount/@AmountCurrencyIdentifier"/>
        </xsl:call-template>
      </xsl:with-param>
    </xsl:call-template>
    <xsl:call-template name="OutputTitleDataRow">
      <xsl:with-param name="title" select="$txtMonthlyAmount"/>
      <xsl:with-param name="data">
        <xsl:call-template name="OutputAmount">
          <xsl:with-param name="amount" select="$details/MonthlyAmount"/>
          <xsl:with-param name="currency" select="$details/MonthlyAmount/@AmountCurrencyIdentifier"/>
        </xsl:call-template>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:if>
  <xsl:if test="normalize-space(concat(PaymentStatusDetails/PaymentStatusCode, PaymentStatusDetails/PaymentMethodText))">
    <xsl:call-template name="OutputTitleDataRowSeparator"/>
    <xsl:call-template name="OutputTitleDataRow">
      <xsl:with-param name="title" select="$txtPaymentStatusCode"/>
      <xsl:with-param name="data">
        <xsl:variable name="code" select="normalize-space(PaymentStatusDetails/PaymentStatusCode)"/>
        <xsl:choose>
          <xsl:when test="$code = 'NOTPAID'"><xsl:value-of select="$txtPaymentStatusNotPaid"/></xsl:when>
          <xsl:when test="$code = 'PARTLYPAID'"><xsl:value-of select="$txtPaymentStatusPartlyPaid"/></xsl:when>
          <xsl:when test="$code = 'PAID'"><xsl:value-of select="$txtPaymentStatusPaid"/></xsl:when>
          <xsl:otherwise><xsl:value-of select="$code"/></xsl:otherwise>
        </xsl:choose>
      </xsl:with-param>
    </xsl:call-template>
    <xsl:call-template name="OutputTitleDataRow">
      <xsl:with-param name="title" select="$txtPaymentMethodText"/>
      <xsl:with-param name="data" select="string(PaymentStatusDetails/PaymentMethodText)"/>
    </xsl:call-template>
  </xsl:if>
  <xsl:for-each select="$details/PaymentTermsDetails">
    <xsl:call-template name="OutputTitleDataRowSeparator"/>
    <xsl:call-template name="OutputTitleDataRow">
      <xsl:with-param name="title" select="$txtPaymentOverDueFineDetails"/>
      <xsl:with-param name="data">
        <xsl:call-template name="BuildString">
          <xsl:with-param name="first">
            <xsl:call-template name="OutputPercentage">
              <xsl:with-param name="percent" select="PaymentOverDueFineDetails/PaymentOverDueFinePercent"/>
            </xsl:call-template>
          </xsl:with-param>
          <xsl:with-param name="second" select="PaymentOverDueFineDetails/PaymentOverDueFineFreeText"/>
          <xsl:with-param name="separator" select="' '"/>
        </xsl:call-template>
      </xsl:with-param>
    </xsl:call-template>
    <xsl:call-template name="OutputTitleDataRow">
      <xsl:with-param name="title" select="$txtPaymentOverDueFixedAmount"/>
      <xsl:with-param name="data">
        <xsl:call-template name="OutputAmount">
          <xsl:with-param name="amount" select="PaymentOverDueFineDetails/PaymentOverDueFixedAmount"/>
          <xsl:with-param name="currency" select="PaymentOverDueFineDetails/PaymentOverDueFixedAmount/@AmountCurrencyIdentifier"/>
        </xsl:call-template>
      </xsl:with-param>
    </xsl:call-template>
    <xsl:call-template name="OutputTitleDataRow">
      <xsl:with-param name="title" select="$txtPaymentTermsFreeText"/>
      <xsl:with-param name="data">
        <xsl:for-each select="PaymentTermsFreeText">
          <xsl:if test="position() &gt; 1"><br/></xsl:if>
          <xsl:value-of select="."/>
        </xsl:for-each>
      </xsl:with-param>
    </xsl:call-template>
    <xsl:call-template name="OutputTitleDataRow">
      <xsl:with-param name="title" select="$txtCashDiscountDate"/>
      <xsl:with-param name="data">
        <xsl:call-template name="OutputDate">
          <xsl:with-param name="theDate" select="CashDiscountDate"/>
          <xsl:with-param name="theFormat" select="CashDiscountDate/@Format"/>
        </xsl:call-template>
      </xsl:with-param>
    </xsl:call-template>
    <xsl:call-template name="OutputTitleDataRow">
      <xsl:with-param name="title" select="$txtCashDiscountPercent"/>
      <xsl:with-param name="data">
        <xsl:call-template name="OutputPercentage">
          <xsl:with-param name="percent" select="CashDiscountPercent"/>
        </xsl:call-template>
      </xsl:with-param>
    </xsl:call-template>
    <xsl:call-template name="OutputTitleDataRow">
      <xsl:with-param name="title" select="$txtCashDiscountBaseAmount"/>
      <xsl:with-param name="data">
        <xsl:call-template name="OutputAmount">
          <xsl:with-param name="amount" select="CashDiscountBaseAmount"/>
          <xsl:with-param name="currency" select="CashDiscountBaseAmount/@AmountCurrencyIdentifier"/>
        </xsl:call-template>
      </xsl:with-param>
    </xsl:call-template>
    <xsl:call-template name="OutputTitleDataRow">
      <xsl:with-param name="title" select="$txtCashDiscountAmount"/>
      <xsl:with-param name="data">
        <xsl:call-template name="OutputAmount">
          <xsl:with-param name="amount" select="CashDiscountAmount"/>
          <xsl:with-param name="currency" select="CashDiscountAmount/@AmountCurrencyIdentifier"/>
        </xsl:call-template>
      </xsl:with-param>
    </xsl:call-template>
    <xsl:call-template name="OutputTitleDataRow">
      <xsl:with-param name="title" select="$txtCashDiscountExcludingVatAmount"/>
      <xsl:with-param name="data">
        <xsl:call-template name="OutputAmount">
          <xsl:with-param name="amount" select="CashDiscountExcludingVatAmount"/>
          <xsl:with-param name="currency" select="CashDiscountExcludingVatAmount/@AmountCurrencyIdentifier"/>
        </xsl:call-template>
      </xsl:with-param>
    </xsl:call-template>
    <xsl:for-each select="CashDiscountVatDetails">
      <xsl:call-template name="OutputTitleDataRow">
        <xsl:with-param name="title" select="$txtCashDiscountVat"/>
        <xsl:with-param name="data">
          <xsl:call-template name="BuildString">
            <xsl:with-param name="first">
              <xsl:call-template name="OutputPercentage">
                <xsl:with-param name="percent" select="CashDiscountVatPercent"/>
              </xsl:call-template>
            </xsl:with-param>
            <xsl:with-param name="second">
              <xsl:call-template name="OutputAmount">
                <xsl:with-param name="amount" select="CashDiscountVatAmount"/>
                <xsl:with-param name="currency" select="CashDiscountVatAmount/@AmountCurrencyIdentifier"/>
              </xsl:call-template>
            </xsl:with-param>
            <xsl:with-param name="separator" select="': '"/>
          </xsl:call-template>
        </xsl:with-param>
      </xsl:call-template>
    </xsl:for-each>
    <xsl:call-template name="OutputTitleDataRow">
      <xsl:with-param name="title" select="$txtReducedInvoiceVatIncludedAmount"/>
      <xsl:with-param name="data">
        <xsl:call-template name="OutputAmount">
          <xsl:with-param name="amount" select="ReducedInvoiceVatIncludedAmount"/>
          <xsl:with-param name="currency" select="ReducedInvoiceVatIncludedAmount/@AmountCurrencyIdentifier"/>
        </xsl:call-template>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:for-each>
  <xsl:if test="InvoiceSenderPartyDetails/InvoiceSenderOrganisationName[normalize-space()]">
    <xsl:call-template name="OutputTitleDataRowSeparator"/>
    <xsl:call-template name="OutputTitleDataRow">
      <xsl:with-param name="title" select="$txtInvoiceSender"/>
      <xsl:with-param name="data">
        <xsl:for-each select="InvoiceSenderPartyDetails/InvoiceSenderOrganisationName[normalize-space()]">
          <xsl:if test="position() &gt; 1"><br/></xsl:if>
          <xsl:value-of select="."/>
        </xsl:for-each>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:if>
  <xsl:if test="FactoringAgreementDetails">
    <xsl:call-template name="OutputTitleDataRowSeparator"/>
    <xsl:call-template name="OutputTitleDataRow">
      <xsl:with-param name="title" select="$txtFactoringAgreementIdentifier"/>
      <xsl:with-param name="data" select="string(FactoringAgreementDetails/FactoringAgreementIdentifier)"/>
    </xsl:call-template>
    <xsl:call-template name="OutputTitleDataRow">
      <xsl:with-param name="title" select="$txtFactoringPartyName"/>
      <xsl:with-param name="data">
        <xsl:value-of select="FactoringAgreementDetails/FactoringPartyName"/>
        <xsl:for-each select="FactoringAgreementDetails/FactoringFreeText[normalize-space()]">
          <br/><xsl:value-of select="."/>
        </xsl:for-each>
      </xsl:with-param>
    </xsl:call-template>
  </xsl:if>
</xsl:template>

<!-- Laskurivit -->
<xsl:template match="Finvoice" mode="rowsTable">
  <table class="invoiceRows">
    <tr class="colTitles">
      <xsl:if test="$colArticleIdentifier">
        <td><span class="colTitle"><xsl:value-of select="$txtArticleIdentifier"/></span></td>
      </xsl:if>
      <td class="ArticleName"><span class="colTitle"><xsl:value-of select="$txtArticleName"/></span></td>
      <xsl:if test="$colDeliveredQuantity">
        <td class="RowAmount"><span class="colTitle"><xsl:value-of select="$txtDeliveredQuantity"/></span></td>
      </xsl:if>
      <xsl:if test="$colOrderedQuantity">
        <td class="RowAmount"><span class="colTitle"><xsl:value-of select="$txtOrderedQuantity"/></span></td>
      </xsl:if>
      <xsl:if test="$colConfirmedQuantity">
        <td class="RowAmount"><span class="colTitle"><xsl:value-of select="$txtConfirmedQuantity"/></span></td>
      </xsl:if>
      <xsl:if test="$colInvoicedQuantity">
        <td class="RowAmount"><span class="colTitle"><xsl:value-of select="$txtInvoicedQuantity"/></span></td>
      </xsl:if>
      <xsl:if test="$colUnitPriceAmount">
        <td class="RowAmount"><span class="colTitle"><xsl:value-of select="$txtUnitPriceAmount"/></span></td>
      </xsl:if>
      <xsl:if test="$colRowDiscount">
        <td class="RowAmount"><span class="colTitle"><xsl:value-of select="$txtRowDiscount"/></span></td>
      </xsl:if>
      <xsl:if test="$colRowVatRatePercent">
        <td class="RowAmount"><span class="colTitle"><xsl:value-of select="$txtVat"/></span></td>
      </xsl:if>
      <xsl:if test="$colRowVatAmount">
        <td class="RowAmount"><span class="colTitle"><xsl:value-of select="$txtVatAmount"/></span></td>
      </xsl:if>
      <xsl:if test="$colRowVatExcludedAmount">
        <td class="RowAmount"><span class="colTitle"><xsl:value-of select="$txtVatExcludedAmount"/></span></td>
      </xsl:if>
      <xsl:if test="$colRowAmount">
        <td class="RowAmount"><span class="colTitle"><xsl:value-of select="$txtRowAmount"/></span></td>
      </xsl:if>
    </tr>
    <xsl:for-each select="InvoiceRow">
      <xsl:choose>
        <xsl:when test="SubInvoiceRow">
          <tr class="groupSeparator"><td colspan="{$colCount}"></td></tr>
          <xsl:call-template name="OutputInvoiceRow"/>
          <xsl:call-template name="OutputSubInvoiceRows"/>
          <tr class="groupSeparator"><td colspan="{$colCount}"></td></tr>
        </xsl:when>
        <xsl:otherwise>
          <xsl:call-template name="OutputInvoiceRow"/>
          <tr class="rowSeparator"><td colspan="{$colCount}"></td></tr>
        </xsl:otherwise>
      </xsl:choose>
    </xsl:for-each>
    <tr class="rowBottom"><td colspan="{$colCount}"></td></tr>
  </table>
</xsl:template>

<!-- Laskun loppuosa: alennukset, ALV-erittely, summat ja tiliöintiehdotus -->
<xsl:template match="Finvoice" mode="invoiceTotals">
  <xsl:variable name="details" select="InvoiceDetails"/>
  <table class="InvoiceDetails">
    <tr>
      <td class="vatSpecification">
        <xsl:if test="$details/DiscountDetails">
          <div class="DiscountDetails">
            <div class="title"><xsl:value-of select="$txtDiscountDetails"/></div>
            <xsl:for-each select="$details/DiscountDetails">
              <div class="data">
                <xsl:call-template name="BuildString">
                  <xsl:with-param name="first">
                    <xsl:call-template name="BuildString">
                      <xsl:with-param name="first" select="FreeText"/>
                      <xsl:with-param name="second">
                        <xsl:call-template name="OutputPercentage">
                          <xsl:with-param name="percent" select="Percent"/>
                        </xsl:call-template>
                      </xsl:with-param>
                      <xsl:with-param name="separator" select="' '"/>
                    </xsl:call-template>
                  </xsl:with-param>
                  <xsl:with-param name="second">
                    <xsl:call-template name="OutputAmount">
                      <xsl:with-param name="amount" select="Amount"/>
                      <xsl:with-param name="currency" select="Amount/@AmountCurrencyIdentifier"/>
                    </xsl:call-template>
                  </xsl:with-param>
                  <xsl:with-param name="separator" select="' '"/>
                </xsl:call-template>
              </div>
            </xsl:for-each>
          </div>
        </xsl:if>
        <xsl:if test="$details/VatSpecificationDetails">
          <table class="VatSpecificationDetails">
            <tr>
              <td><span class="colTitle"><xsl:value-of select="$txtVatSpecification"/></span></td>
              <td class="alignRight"><span class="colTitle"><xsl:value-of select="$txtVatRatePercent"/></span></td>
              <td class="alignRight"><span class="colTitle"><xsl:value-of select="$txtVatBaseAmount"/></span></td>
              <td class="alignRight"><span class="colTitle"><xsl:value-of select="$txtVatRateAmount"/></span></td>
            </tr>
            <xsl:for-each select="$details/VatSpecificationDetails">
              <tr>
                <td>
                  <xsl:call-template name="OutputVatCodeText">
                    <xsl:with-param name="code" select="VatCode"/>
                  </xsl:call-template>
                  <xsl:for-each select="VatFreeText">
                    <xsl:call-template name="OutputCurrentTextBR"/>
                  </xsl:for-each>
                </td>
                <td class="alignRight">
                  <xsl:call-template name="OutputPercentage">
                    <xsl:with-param name="percent" select="VatRatePercent"/>
                  </xsl:call-template>
                </td>
                <td class="alignRight">
                  <xsl:call-template name="OutputAmount">
                    <xsl:with-param name="amount" select="VatBaseAmount"/>
                    <xsl:with-param name="currency" select="VatBaseAmount/@AmountCurrencyIdentifier"/>
                  </xsl:call-template>
                </td>
                <td class="alignRight">
                  <xsl:call-template name="OutputAmount">
                    <xsl:with-param name="amount" select="VatRateAmount"/>
                    <xsl:with-param name="currency" select="VatRateAmount/@AmountCurrencyIdentifier"/>
                  </xsl:call-template>
                </td>
              </tr>
            </xsl:for-each>
          </table>
        </xsl:if>
      </td>
      <td class="invoiceTotal">
        <table class="invoiceTotal">
          <xsl:call-template name="OutputTitleDataRow">
            <xsl:with-param name="title" select="$txtInvoiceTotalVatExcludedAmount"/>
            <xsl:with-param name="class" select="'alignRight'"/>
            <xsl:with-param name="data">
              <xsl:call-template name="OutputAmount">
                <xsl:with-param name="amount" select="$details/InvoiceTotalVatExcludedAmount"/>
                <xsl:with-param name="currency" select="$details/InvoiceTotalVatExcludedAmount/@AmountCurrencyIdentifier"/>
              </xsl:call-template>
            </xsl:with-param>
          </xsl:call-template>
          <xsl:call-template name="OutputTitleDataRow">
            <xsl:with-param name="title" select="$txtInvoiceTotalVatAmount"/>
            <xsl:with-param name="class" select="'alignRight'"/>
            <xsl:with-param name="data">
              <xsl:call-template name="OutputAmount">
                <xsl:with-param name="amount" select="$details/InvoiceTotalVatAmount"/>
                <xsl:with-param name="currency" select="$details/InvoiceTotalVatAmount/@AmountCurrencyIdentifier"/>
              </xsl:call-template>
            </xsl:with-param>
          </xsl:call-template>
          <xsl:call-template name="OutputTitleDataRow">
            <xsl:with-param name="title" select="$txtInvoiceTotalRoundoffAmount"/>
            <xsl:with-param name="class" select="'alignRight'"/>
            <xsl:with-param name="data">
              <xsl:call-template name="OutputAmount">
                <xsl:with-param name="amount" select="$details/InvoiceTotalRoundoffAmount"/>
                <xsl:with-param name="currency" select="$details/InvoiceTotalRoundoffAmount/@AmountCurrencyIdentifier"/>
              </xsl:call-template>
            </xsl:with-param>
          </xsl:call-template>
          <xsl:call-template name="OutputTitleDataRow">
            <xsl:with-param name="title" select="$txtINVOICETOTAL"/>
            <xsl:with-param name="class" select="'InvoiceTotalVatIncludedAmount alignRight'"/>
            <xsl:with-param name="data">
              <xsl:call-template name="OutputAmount">
                <xsl:with-param name="amount" select="$details/InvoiceTotalVatIncludedAmount"/>
                <xsl:with-param name="currency" select="$details/InvoiceTotalVatIncludedAmount/@AmountCurrencyIdentifier"/>
              </xsl:call-template>
            </xsl:with-param>
          </xsl:call-template>
          <xsl:call-template name="OutputTitleDataRow">
            <xsl:with-param name="title" select="$txtExchangeRate"/>
            <xsl:with-param name="class" select="'alignRight'"/>
            <xsl:with-param name="data" select="string($details/ExchangeRate)"/>
          </xsl:call-template>
          <xsl:call-template name="OutputTitleDataRow">
            <xsl:with-param name="title" select="$txtOtherCurrencyAmountVatExcludedAmount"/>
            <xsl:with-param name="class" select="'alignRight'"/>
            <xsl:with-param name="data">
              <xsl:call-template name="OutputAmount">
                <xsl:with-param name="amount" select="$details/OtherCurrencyAmountVatExcludedAmount"/>
                <xsl:with-param name="currency" select="$details/OtherCurrencyAmountVatExcludedAmount/@AmountCurrencyIdentifier"/>
              </xsl:call-template>
            </xsl:with-param>
          </xsl:call-template>
          <xsl:call-template name="OutputTitleDataRow">
            <xsl:with-param name="title" select="$txtOtherCurrencyAmountVatIncludedAmount"/>
            <xsl:with-param name="class" select="'alignRight'"/>
            <xsl:with-param name="data">
              <xsl:call-template name="OutputAmount">
                <xsl:with-param name="amount" select="$details/OtherCurrencyAmountVatIncludedAmount"/>
                <xsl:with-param name="currency" select="$details/OtherCurrencyAmountVatIncludedAmount/@AmountCurrencyIdentifier"/>
              </xsl:call-template>
            </xsl:with-param>
          </xsl:call-template>
        </table>
      </td>
    </tr>
    <xsl:if test="normalize-space(concat($details/ShortProposedAccountIdentifier, $details/NormalProposedAccountIdentifier, $details/ProposedAccountText, $details/AccountDimensionText, $details/SellerAccountText))">
      <tr>
        <td colspan="2">
          <div class="accounting">
            <xsl:call-template name="OutputSomething">
              <xsl:with-param name="title" select="$txtShortProposedAccountIdentifier"/>
              <xsl:with-param name="value" select="string($details/ShortProposedAccountIdentifier)"/>
            </xsl:call-template>
            <xsl:call-template name="OutputSomething">
              <xsl:with-param name="title" select="$txtNormalProposedAccountIdentifier"/>
              <xsl:with-param name="value" select="string($details/NormalProposedAccountIdentifier)"/>
            </xsl:call-template>
            <xsl:call-template name="OutputSomething">
              <xsl:with-param name="title" select="$txtProposedAccountText"/>
              <xsl:with-param name="value" select="string($details/ProposedAccountText)"/>
            </xsl:call-template>
            <xsl:call-template name="OutputSomething">
              <xsl:with-param name="title" select="$txtAccountDimension"/>
              <xsl:with-param name="value" select="string($details/AccountDimensionText)"/>
            </xsl:call-template>
            <xsl:call-template name="OutputSomething">
              <xsl:with-param name="title" select="$txtSellerAccountText"/>
              <xsl:with-param name="value" select="string($details/SellerAccountText)"/>
            </xsl:call-template>
          </div>
        </td>
      </tr>
    </xsl:if>
  </table>
</xsl:template>

<!-- Toimitustiedot kolmessa sarakkeessa: toimitusosoite, toimitus, toimittaja ja valmistaja -->
<xsl:template match="Finvoice" mode="deliveryDetails">
  <xsl:variable name="delivery" select="DeliveryDetails"/>
  <xsl:if test="DeliveryPartyDetails or normalize-space($delivery)">
    <table class="deliveryDetails">
      <tr>
        <td>
          <xsl:if test="DeliveryPartyDetails">
            <xsl:call-template name="OutputColContent">
              <xsl:with-param name="title" select="$txtDeliveryParty"/>
              <xsl:with-param name="content">
                <xsl:for-each select="DeliveryPartyDetails/DeliveryOrganisationName | DeliveryPartyDetails/DeliveryOrganisationDepartment">
                  <xsl:call-template name="OutputCurrentTextBR"/>
                </xsl:for-each>
                <xsl:apply-templates select="DeliveryPartyDetails/DeliveryPostalAddressDetails" mode="address"/>
                <xsl:call-template name="OutputTextBR">
                  <xsl:with-param name="text" select="DeliveryContactPersonName"/>
                </xsl:call-template>
                <xsl:call-template name="OutputTextBR">
                  <xsl:with-param name="text" select="DeliveryCommunicationDetails/DeliveryPhoneNumberIdentifier"/>
                </xsl:call-template>
                <xsl:call-template name="OutputTextBR">
                  <xsl:with-param name="text" select="DeliveryCommunicationDetails/DeliveryEmailaddressIdentifier"/>
                </xsl:call-template>
                <xsl:call-template name="OutputTextBR">
                  <xsl:with-param name="text" select="DeliveryPartyDetails/DeliveryPartyIdentifier"/>
                </xsl:call-template>
                <xsl:call-template name="OutputTextBR">
                  <xsl:with-param name="text" select="DeliveryOrganisationUnitNumber"/>
                </xsl:call-template>
              </xsl:with-param>
            </xsl:call-template>
          </xsl:if>
        </td>
        <td>
          <xsl:call-template name="OutputColContent">
            <xsl:with-param name="title" select="$txtDeliveryDetails"/>
            <xsl:with-param name="content">
              <xsl:call-template name="OutputSomething">
                <xsl:with-param name="title">
                  <xsl:choose>
                    <xsl:when test="normalize-space($delivery/DeliveryDate)"><xsl:value-of select="$txtDeliveryDate"/></xsl:when>
                    <xsl:otherwise><xsl:value-of select="$txtDeliveryPeriodDetails"/></xsl:otherwise>
                  </xsl:choose>
                </xsl:with-param>
                <xsl:with-param name="value">
                  <xsl:call-template name="OutputDatePeriod">
                    <xsl:with-param name="theDate" select="$delivery/DeliveryDate"/>
                    <xsl:with-param name="theDateFormat" select="$delivery/DeliveryDate/@Format"/>
                    <xsl:with-param name="theStartDate" select="$delivery/DeliveryPeriodDetails/StartDate"/>
                    <xsl:with-param name="theStartDateFormat" select="$delivery/DeliveryPeriodDetails/StartDate/@Format"/>
                    <xsl:with-param name="theEndDate" select="$delivery/DeliveryPeriodDetails/EndDate"/>
                    <xsl:with-param name="theEndDateFormat" select="$delivery/DeliveryPeriodDetails/EndDate/@Format"/>
                  </xsl:call-template>
                </xsl:with-param>
              </xsl:call-template>
              <xsl:call-template name="OutputSomething">
                <xsl:with-param name="title" select="$txtDeliveryMethod"/>
                <xsl:with-param name="value" select="string($delivery/DeliveryMethodText)"/>
              </xsl:call-template>
              <xsl:call-template name="OutputSomething">
                <xsl:with-param name="title" select="$txtDeliveryTerms"/>
                <xsl:with-param name="value" select="string($delivery/DeliveryTermsText)"/>
              </xsl:call-template>
              <xsl:call-template name="OutputSomething">
                <xsl:with-param name="title" select="$txtTerminalAddress"/>
                <xsl:with-param name="value" select="string($delivery/TerminalAddressText)"/>
              </xsl:call-template>
              <xsl:call-template name="OutputSomething">
                <xsl:with-param name="title" select="$txtWaybillIdentifier"/>
                <xsl:with-param name="value" select="string($delivery/WaybillIdentifier)"/>
              </xsl:call-template>
              <xsl:call-template name="OutputSomething">
                <xsl:with-param name="title" select="$txtDeliveryNoteIdentifier"/>
                <xsl:with-param name="value" select="string($delivery/DeliveryNoteIdentifier)"/>
              </xsl:call-template>
              <xsl:call-template name="OutputSomething">
                <xsl:with-param name="title" select="$txtShipmentParty"/>
                <xsl:with-param name="value" select="string($delivery/ShipmentPartyDetails/ShipmentOrganisationName[1])"/>
              </xsl:call-template>
              <xsl:call-template name="OutputSomething">
                <xsl:with-param name="title" select="$txtModeOfTransport"/>
                <xsl:with-param name="value" select="string($delivery/ModeOfTransportIdentifier)"/>
              </xsl:call-template>
              <xsl:call-template name="OutputSomething">
                <xsl:with-param name="title" select="$txtCarrierName"/>
                <xsl:with-param name="value" select="string($delivery/CarrierName)"/>
              </xsl:call-template>
              <xsl:call-template name="OutputSomething">
                <xsl:with-param name="title" select="$txtDestination"/>
                <xsl:with-param name="value" select="concat($delivery/FinalDestinationName, ' ', $delivery/CountryOfDestinationName)"/>
              </xsl:call-template>
            </xsl:with-param>
          </xsl:call-template>
        </td>
        <td>
          <xsl:if test="normalize-space(concat($delivery/DelivererIdentifier, $delivery/DelivererName, $delivery/DelivererCountryCode, $delivery/DelivererCountryName))">
            <xsl:call-template name="OutputColContent">
              <xsl:with-param name="title" select="$txtDeliverer"/>
              <xsl:with-param name="content">
                <xsl:for-each select="$delivery/DelivererName">
                  <xsl:call-template name="OutputCurrentTextBR"/>
                </xsl:for-each>
                <xsl:call-template name="OutputTextBR">
                  <xsl:with-param name="text" select="$delivery/DelivererIdentifier"/>
                </xsl:call-template>
                <xsl:call-template name="OutputTextBR">
                  <xsl:with-param name="text">
                    <xsl:call-template name="BuildCountryString">
                      <xsl:with-param name="code" select="$delivery/DelivererCountryCode"/>
                      <xsl:with-param name="name" select="$delivery/DelivererCountryName"/>
                    </xsl:call-template>
                  </xsl:with-param>
                </xsl:call-template>
              </xsl:with-param>
            </xsl:call-template>
          </xsl:if>
          <xsl:if test="normalize-space(concat($delivery/ManufacturerIdentifier, $delivery/ManufacturerName, $delivery/ManufacturerCountryCode, $delivery/ManufacturerCountryName))">
            <xsl:call-template name="OutputColContent">
              <xsl:with-param name="title" select="$txtManufacturer"/>
              <xsl:with-param name="content">
                <xsl:for-each select="$delivery/ManufacturerName">
                  <xsl:call-template name="OutputCurrentTextBR"/>
                </xsl:for-each>
                <xsl:call-template name="OutputTextBR">
                  <xsl:with-param name="text" select="$delivery/ManufacturerIdentifier"/>
                </xsl:call-template>
                <xsl:call-template name="OutputTextBR">
                  <xsl:with-param name="text">
                    <xsl:call-template name="BuildCountryString">
                      <xsl:with-param name="code" select="$delivery/ManufacturerCountryCode"/>
                      <xsl:with-param name="name" select="$delivery/ManufacturerCountryName"/>
                    </xsl:call-template>
                  </xsl:with-param>
                </xsl:call-template>
              </xsl:with-param>
            </xsl:call-template>
          </xsl:if>
          <xsl:if test="normalize-space($delivery/PackageDetails)">
            <xsl:call-template name="OutputColContent">
              <xsl:with-param name="title" select="$txtPackageDetails"/>
              <xsl:with-param name="content">
                <xsl:for-each select="$delivery/PackageDetails/*[normalize-space()]">
                  <xsl:call-template name="OutputTextBR">
                    <xsl:with-param name="text" select="concat(., ' ', @QuantityUnitCode)"/>
                  </xsl:call-template>
                </xsl:for-each>
              </xsl:with-param>
            </xsl:call-template>
          </xsl:if>
        </td>
      </tr>
    </table>
  </xsl:if>
</xsl:template>

<!-- Osamaksut -->
<xsl:template match="PartialPaymentDetails">
  <table class="PartialPaymentDetails">
    <tr>
      <td colspan="4"><span class="title"><xsl:value-of select="$txtPartialPaymentDetails"/></span></td>
    </tr>
    <tr>
      <td>
        <xsl:call-template name="OutputSomething">
          <xsl:with-param name="title" select="$txtPaidAmount"/>
          <xsl:with-param name="value">
            <xsl:call-template name="OutputAmount">
              <xsl:with-param name="amount" select="PaidAmount"/>
              <xsl:with-param name="currency" select="PaidAmount/@AmountCurrencyIdentifier"/>
            </xsl:call-template>
          </xsl:with-param>
        </xsl:call-template>
      </td>
      <td>
        <xsl:call-template name="OutputSomething">
          <xsl:with-param name="title" select="$txtUnPaidAmount"/>
          <xsl:with-param name="value">
            <xsl:call-template name="OutputAmount">
              <xsl:with-param name="amount" select="UnPaidAmount"/>
              <xsl:with-param name="currency" select="UnPaidAmount/@AmountCurrencyIdentifier"/>
            </xsl:call-template>
          </xsl:with-param>
        </xsl:call-template>
      </td>
      <td>
        <xsl:call-template name="OutputSomething">
          <xsl:with-param name="title" select="$txtInterestPercent"/>
          <xsl:with-param name="value">
            <xsl:call-template name="OutputPercentage">
              <xsl:with-param name="percent" select="InterestPercent"/>
            </xsl:call-template>
          </xsl:with-param>
        </xsl:call-template>
      </td>
      <td>
        <xsl:call-template name="OutputSomething">
          <xsl:with-param name="title" select="$txtProsessingCostsAmount"/>
          <xsl:with-param name="value">
            <xsl:call-template name="OutputAmount">
              <xsl:with-param name="amount" select="ProsessingCostsAmount"/>
              <xsl:with-param name="currency" select="ProsessingCostsAmount/@AmountCurrencyIdentifier"/>
            </xsl:call-template>
          </xsl:with-param>
        </xsl:call-template>
      </td>
    </tr>
    <tr>
      <td><span class="colTitle"><xsl:value-of select="$txtPartialPaymentDueDate"/></span></td>
      <td class="alignRight"><span class="colTitle"><xsl:value-of select="$txtVatIncludedAmount"/></span></td>
      <td class="alignRight"><span class="colTitle"><xsl:value-of select="$txtVatExcludedAmount"/></span></td>
      <td><span class="colTitle"><xsl:value-of select="$txtPartialPaymentReferenceIdentifier"/></span></td>
    </tr>
    <xsl:for-each select="PartialPaymentDueDate">
      <xsl:variable name="position" select="position()"/>
      <tr>
        <td>
          <xsl:call-template name="OutputDate">
            <xsl:with-param name="theDate" select="."/>
            <xsl:with-param name="theFormat" select="@Format"/>
          </xsl:call-template>
        </td>
        <td class="alignRight">
          <xsl:call-template name="OutputAmountWithoutCurrency">
            <xsl:with-param name="amount" select="../PartialPaymentVatIncludedAmount[$position]"/>
          </xsl:call-template>
        </td>
        <td class="alignRight">
          <xsl:call-template name="OutputAmountWithoutCurrency">
            <xsl:with-param name="amount" select="../PartialPaymentVatExcludedAmount[$position]"/>
          </xsl:call-template>
        </td>
        <td>
          <xsl:call-template name="OutputEpiRemittanceInfoIdentifier">
            <xsl:with-param name="erii" select="../PartialPaymentReferenceIdentifier[$position]"/>
          </xsl:call-template>
        </td>
      </tr>
    </xsl:for-each>
  </table>
</xsl:template>

<!-- Myyjän yhteys- ja muut tiedot sivun lopussa -->
<xsl:template match="Finvoice" mode="sellerDetails">
  <xsl:variable name="info" select="SellerInformationDetails"/>
  <xsl:if test="SellerPartyDetails or $info">
  <table class="sellerDetails">
    <tr>
      <td>
        <xsl:call-template name="OutputTextBR">
          <xsl:with-param name="text" select="SellerPartyDetails/SellerOrganisationName[1]"/>
        </xsl:call-template>
        <xsl:choose>
          <xsl:when test="$info/SellerOfficialPostalAddressDetails">
            <xsl:apply-templates select="$info/SellerOfficialPostalAddressDetails" mode="address"/>
          </xsl:when>
          <xsl:otherwise>
            <xsl:apply-templates select="SellerPartyDetails/SellerPostalAddressDetails" mode="address"/>
          </xsl:otherwise>
        </xsl:choose>
        <xsl:call-template name="OutputTextBR">
          <xsl:with-param name="text" select="$info/SellerFreeText"/>
        </xsl:call-template>
      </td>
      <td>
        <xsl:call-template name="OutputSomething">
          <xsl:with-param name="title" select="$txtPhoneNumber"/>
          <xsl:with-param name="value" select="string($info/SellerPhoneNumber)"/>
        </xsl:call-template>
        <xsl:call-template name="OutputSomething">
          <xsl:with-param name="title" select="$txtFaxNumber"/>
          <xsl:with-param name="value" select="string($info/SellerFaxNumber)"/>
        </xsl:call-template>
        <xsl:if test="normalize-space($info/SellerWebaddressIdentifier)">
          <div class="detail">
            <span class="title"><xsl:value-of select="$txtWebaddressIdentifier"/>: </span>
            <xsl:call-template name="FormatLink">
              <xsl:with-param name="link" select="$info/SellerWebaddressIdentifier"/>
              <xsl:with-param name="text" select="$info/SellerWebaddressIdentifier"/>
            </xsl:call-template>
          </div>
        </xsl:if>
        <xsl:if test="normalize-space($info/SellerCommonEmailaddressIdentifier)">
          <div class="detail">
            <span class="title"><xsl:value-of select="$txtEmailaddressIdentifier"/>: </span>
            <xsl:call-template name="FormatEmail">
              <xsl:with-param name="email" select="$info/SellerCommonEmailaddressIdentifier"/>
            </xsl:call-template>
          </div>
        </xsl:if>
        <xsl:for-each select="$info/InvoiceRecipientDetails[normalize-space(InvoiceRecipientAddress)]">
          <xsl:call-template name="OutputSomething">
            <xsl:with-param name="title" select="$txtInvoiceRecipientAddress"/>
            <xsl:with-param name="value">
              <xsl:call-template name="BuildString">
                <xsl:with-param name="first" select="InvoiceRecipientAddress"/>
                <xsl:with-param name="second" select="InvoiceRecipientIntermediatorAddress"/>
                <xsl:with-param name="separator" select="' / '"/>
              </xsl:call-template>
            </xsl:with-param>
          </xsl:call-template>
        </xsl:for-each>
      </td>
      <td>
        <xsl:call-template name="OutputSomething">
          <xsl:with-param name="title" select="$txtHomeTownName"/>
          <xsl:with-param name="value" select="string($info/SellerHomeTownName)"/>
        </xsl:call-template>
        <xsl:if test="normalize-space(SellerPartyDetails/SellerOrganisationTaxCode)">
          <div class="detail">
            <span class="title"><xsl:value-of select="$txtTaxCode"/>: </span>
            <xsl:apply-templates select="SellerPartyDetails/SellerOrganisationTaxCode" mode="linkedText">
              <xsl:with-param name="link" select="SellerPartyDetails/SellerOrganisationTaxCodeUrlText"/>
            </xsl:apply-templates>
          </div>
        </xsl:if>
        <xsl:call-template name="OutputSomething">
          <xsl:with-param name="title" select="$txtVatRegistration"/>
          <xsl:with-param name="value">
            <xsl:call-template name="BuildString">
              <xsl:with-param name="first" select="$info/SellerVatRegistrationText"/>
              <xsl:with-param name="second">
                <xsl:call-template name="OutputDate">
                  <xsl:with-param name="theDate" select="$info/SellerVatRegistrationDate"/>
                  <xsl:with-param name="theFormat" select="$info/SellerVatRegistrationDate/@Format"/>
                </xsl:call-template>
              </xsl:with-param>
              <xsl:with-param name="separator" select="' '"/>
            </xsl:call-template>
          </xsl:with-param>
        </xsl:call-template>
        <xsl:call-template name="OutputSomething">
          <xsl:with-param name="title" select="$txtTaxRegistration"/>
          <xsl:with-param name="value" select="string($info/SellerTaxRegistrationText)"/>
        </xsl:call-template>
        <xsl:for-each select="$info/SellerAccountDetails">
          <xsl:call-template name="OutputSomething">
            <xsl:with-param name="title" select="$txtSellerAccount"/>
            <xsl:with-param name="value">
              <xsl:call-template name="BuildString">
                <xsl:with-param name="first">
                  <xsl:call-template name="OutputEpiAccountID">
                    <xsl:with-param name="scheme" select="SellerAccountID/@IdentificationSchemeName"/>
                    <xsl:with-param name="account" select="SellerAccountID"/>
                  </xsl:call-template>
                </xsl:with-param>
                <xsl:with-param name="second" select="SellerBic"/>
                <xsl:with-param name="separator" select="' / '"/>
              </xsl:call-template>
            </xsl:with-param>
          </xsl:call-template>
        </xsl:for-each>
      </td>
    </tr>
  </table>
  </xsl:if>
</xsl:template>

<!-- Teksti linkkinä, kun sille on osoite, muuten sellaisenaan -->
<xsl:template match="*" mode="linkedText">
  <xsl:param name="link"/>
  <xsl:choose>
    <xsl:when test="normalize-space($link) and normalize-space(.)">
      <xsl:call-template name="FormatLink">
        <xsl:with-param name="link" select="$link"/>
        <xsl:with-param name="text" select="."/>
      </xsl:call-template>
    </xsl:when>
    <xsl:otherwise><xsl:value-of select="normalize-space(.)"/></xsl:otherwise>
  </xsl:choose>
</xsl:template>

<!-- ==================== Nimetyt mallit ==================== -->

<!-- Laskun linkit: InvoiceUrlText-osoitteet InvoiceUrlNameText-nimillään -->
<xsl:template name="OutputInvoiceUrl">
  <xsl:if test="InvoiceUrlText[normalize-space()]">
    <div class="InvoiceUrlText">
      <span class="title"><xsl:value-of select="$txtInvoiceUrl"/></span>
      <xsl:for-each select="InvoiceUrlText[normalize-space()]">
        <xsl:variable name="position" select="position()"/>
        <br/>
        <xsl:call-template name="FormatLink">
          <xsl:with-param name="link" select="."/>
          <xsl:with-param name="text" select="../InvoiceUrlNameText[$position]"/>
        </xsl:call-template>
      </xsl:for-each>
    </div>
  </xsl:if>
</xsl:template>

<!-- Yksi päivä, tai jakso alku - loppu -->
<xsl:template name="OutputDatePeriod">
  <xsl:param name="theDate"/>
  <xsl:param name="theDateFormat"/>
  <xsl:param name="theStartDate"/>
  <xsl:param name="theStartDateFormat"/>
  <xsl:param name="theEndDate"/>
  <xsl:param name="theEndDateFormat"/>
  <xsl:choose>
    <xsl:when test="normalize-space($theDate)">
      <xsl:call-template name="OutputDate">
        <xsl:with-param name="theDate" select="$theDate"/>
        <xsl:with-param name="theFormat" select="$theDateFormat"/>
      </xsl:call-template>
    </xsl:when>
    <xsl:when test="normalize-space(concat($theStartDate, $theEndDate))">
      <xsl:call-template name="OutputDate">
        <xsl:with-param name="theDate" select="$theStartDate"/>
        <xsl:with-param name="theFormat" select="$theStartDateFormat"/>
      </xsl:call-template>
      <xsl:text> - </xsl:text>
      <xsl:call-template name="OutputDate">
        <xsl:with-param name="theDate" select="$theEndDate"/>
        <xsl:with-param name="theFormat" select="$theEndDateFormat"/>
      </xsl:call-template>
    </xsl:when>
  </xsl:choose>
</xsl:template>

<!-- CCYYMMDD päivä.kuukausi.vuosi ilman etunollia; CCYYMMDDHHMMSS lisäksi kellonaika -->
<xsl:template name="OutputDate">
  <xsl:param name="theDate"/>
  <xsl:param name="theFormat"/>
  <xsl:variable name="date" select="normalize-space($theDate)"/>
  <xsl:if test="$date != ''">
    <xsl:value-of select="substring($date, 7 + number(substring($date, 7, 1) = '0'), 2 - number(substring($date, 7, 1) = '0'))"/>
    <xsl:text>.</xsl:text>
    <xsl:value-of select="substring($date, 5 + number(substring($date, 5, 1) = '0'), 2 - number(substring($date, 5, 1) = '0'))"/>
    <xsl:text>.</xsl:text>
    <xsl:value-of select="substring($date, 1, 4)"/>
    <xsl:if test="normalize-space($theFormat) = 'CCYYMMDDHHMMSS'">
      <xsl:value-of select="concat(' ', substring($date, 9, 2), ':', substring($date, 11, 2), ':', substring($date, 13, 2))"/>
    </xsl:if>
  </xsl:if>
</xsl:template>

<!-- IBAN neljän merkin ryhminä, muut tilit sellaisinaan -->
<xsl:template name="OutputEpiAccountID">
  <xsl:param name="scheme"/>
  <xsl:param name="account"/>
  <xsl:choose>
    <xsl:when test="normalize-space($scheme) = 'IBAN'">
      <xsl:call-template name="OutputGrouped4">
        <xsl:with-param name="theText" select="translate($account, ' ', '')"/>
      </xsl:call-template>
    </xsl:when>
    <xsl:otherwise><xsl:value-of select="normalize-space($account)"/></xsl:otherwise>
  </xsl:choose>
</xsl:template>

<!-- Summa sellaisenaan, perässä "euroa" tai valuuttakoodi -->
<xsl:template name="OutputAmount">
  <xsl:param name="amount"/>
  <xsl:param name="currency"/>
  <xsl:if test="normalize-space($amount)">
    <xsl:value-of select="normalize-space($amount)"/>
    <xsl:text> </xsl:text>
    <xsl:choose>
      <xsl:when test="normalize-space($currency) = 'EUR'"><xsl:value-of select="$txtEur"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="normalize-space($currency)"/></xsl:otherwise>
    </xsl:choose>
  </xsl:if>
</xsl:template>

<xsl:template name="OutputAmountWithoutCurrency">
  <xsl:param name="amount"/>
  <xsl:value-of select="normalize-space($amount)"/>
</xsl:template>

<!-- Yksikköhinta: summa / yksikkö -->
<xsl:template name="OutputUnitAmountWithoutCurrency">
  <xsl:param name="amount"/>
  <xsl:param name="unit"/>
  <xsl:if test="normalize-space($amount)">
    <xsl:value-of select="normalize-space($amount)"/>
    <xsl:if test="normalize-space($unit)">
      <xsl:value-of select="concat(' / ', normalize-space($unit))"/>
    </xsl:if>
  </xsl:if>
</xsl:template>

<xsl:template name="OutputPercentage">
  <xsl:param name="percent"/>
  <xsl:if test="normalize-space($percent)">
    <xsl:value-of select="concat(normalize-space($percent), ' %')"/>
  </xsl:if>
</xsl:template>

<xsl:template name="OutputQuantity">
  <xsl:param name="quantity"/>
  <xsl:param name="unit"/>
  <xsl:if test="normalize-space($quantity)">
    <xsl:value-of select="normalize-space($quantity)"/>
    <xsl:if test="normalize-space($unit)">
      <xsl:value-of select="concat(' ', normalize-space($unit))"/>
    </xsl:if>
  </xsl:if>
</xsl:template>

<!-- Sähköpostiosoite linkkinä; "mailto:" alussa kelpaa millä kirjainkoolla tahansa -->
<xsl:template name="FormatEmail">
  <xsl:param name="email"/>
  <xsl:variable name="address" select="normalize-space($email)"/>
  <xsl:choose>
    <xsl:when test="translate(substring($address, 1, 7), $capitalLetters, $smallLetters) = 'mailto:'">
      <xsl:call-template name="OutputEmail">
        <xsl:with-param name="email_a" select="$address"/>
        <xsl:with-param name="email_d" select="substring-after($address, ':')"/>
      </xsl:call-template>
    </xsl:when>
    <xsl:otherwise>
      <xsl:call-template name="OutputEmail">
        <xsl:with-param name="email_a" select="concat('mailto:', $address)"/>
        <xsl:with-param name="email_d" select="$address"/>
      </xsl:call-template>
    </xsl:otherwise>
  </xsl:choose>
</xsl:template>

<xsl:template name="OutputEmail">
  <xsl:param name="email_a"/>
  <xsl:param name="email_d"/>
  <a href="{$email_a}"><xsl:value-of select="$email_d"/></a>
</xsl:template>

<!-- Verkko-osoite linkkinä uuteen ikkunaan; ilman http:- tai https:-alkua eteen tulee http:// -->
<xsl:template name="FormatLink">
  <xsl:param name="link"/>
  <xsl:param name="text"/>
  <xsl:variable name="address" select="normalize-space($link)"/>
  <xsl:variable name="start" select="translate(substring($address, 1, 6), $capitalLetters, $smallLetters)"/>
  <xsl:choose>
    <xsl:when test="starts-with($start, 'http:') or $start = 'https:'">
      <xsl:call-template name="OutputLink">
        <xsl:with-param name="link_a" select="$address"/>
        <xsl:with-param name="text" select="$text"/>
      </xsl:call-template>
    </xsl:when>
    <xsl:otherwise>
      <xsl:call-template name="OutputLink">
        <xsl:with-param name="link_a" select="concat('http://', $address)"/>
        <xsl:with-param name="text" select="$text"/>
      </xsl:call-template>
    </xsl:otherwise>
  </xsl:choose>
</xsl:template>

<xsl:template name="OutputLink">
  <xsl:param name="link_a"/>
  <xsl:param name="text"/>
  <a href="{$link_a}" target="_blank">
    <xsl:choose>
      <xsl:when test="normalize-space($text)"><xsl:value-of select="normalize-space($text)"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="$txtLink"/></xsl:otherwise>
    </xsl:choose>
  </a>
</xsl:template>

<!-- Neljän merkin ryhmät vasemmalta -->
<xsl:template name="OutputGrouped4">
  <xsl:param name="theText"/>
  <xsl:choose>
    <xsl:when test="string-length($theText) &gt; 4">
      <xsl:value-of select="concat(substring($theText, 1, 4), ' ')"/>
      <xsl:call-template name="OutputGrouped4">
        <xsl:with-param name="theText" select="substring($theText, 5)"/>
      </xsl:call-template>
    </xsl:when>
    <xsl:otherwise><xsl:value-of select="$theText"/></xsl:otherwise>
  </xsl:choose>
</xsl:template>

<!-- Viisi merkkiä ryhmässä oikealta lukien: ensin jakojäännöksen verran, sitten viisi kerrallaan -->
<xsl:template name="OutputEpiRemittanceInfoIdentifierGrouped">
  <xsl:param name="erii"/>
  <xsl:variable name="first" select="(string-length($erii) - 1) mod 5 + 1"/>
  <xsl:value-of select="substring($erii, 1, $first)"/>
  <xsl:if test="string-length($erii) &gt; $first">
    <xsl:text> </xsl:text>
    <xsl:call-template name="OutputEpiRemittanceInfoIdentifierGrouped">
      <xsl:with-param name="erii" select="substring($erii, $first + 1)"/>
    </xsl:call-template>
  </xsl:if>
</xsl:template>

<!-- Välilyönnitön viite: etunollat pois, RF-viite neljän ryhminä, muu viiden ryhminä oikealta -->
<xsl:template name="OutputSpacelessEpiRemittanceInfoIdentifier">
  <xsl:param name="erii"/>
  <xsl:choose>
    <xsl:when test="starts-with($erii, '0')">
      <xsl:call-template name="OutputSpacelessEpiRemittanceInfoIdentifier">
        <xsl:with-param name="erii" select="substring($erii, 2)"/>
      </xsl:call-template>
    </xsl:when>
    <xsl:when test="starts-with(translate($erii, 'rf', 'RF'), 'RF')">
      <xsl:call-template name="OutputGrouped4">
        <xsl:with-param name="theText" select="$erii"/>
      </xsl:call-template>
    </xsl:when>
    <xsl:otherwise>
      <xsl:call-template name="OutputEpiRemittanceInfoIdentifierGrouped">
        <xsl:with-param name="erii" select="$erii"/>
      </xsl:call-template>
    </xsl:otherwise>
  </xsl:choose>
</xsl:template>

<xsl:template name="OutputEpiRemittanceInfoIdentifier">
  <xsl:param name="erii"/>
  <xsl:call-template name="OutputSpacelessEpiRemittanceInfoIdentifier">
    <xsl:with-param name="erii" select="translate($erii, ' &#9;&#10;&#13;', '')"/>
  </xsl:call-template>
</xsl:template>

<!-- Otsikko laskun lajista; kopiolla ja peruutuksella alkuperä sulkeissa -->
<xsl:template name="OutputTitle">
  <xsl:param name="invoiceTypeText"/>
  <xsl:param name="originCode"/>
  <xsl:param name="originText"/>
  <xsl:variable name="type" select="concat('|', normalize-space($invoiceTypeText), '|')"/>
  <xsl:variable name="origin" select="concat('|', normalize-space($originText), '|')"/>
  <xsl:choose>
    <xsl:when test="contains('|LASKU|Lasku|lasku|FAKTURA|Faktura|faktura|INVOICE|Invoice|invoice|', $type)"><xsl:value-of select="$txtINVOICE"/></xsl:when>
    <xsl:when test="contains('|HYVITYSLASKU|Hyvityslasku|hyvityslasku|KREDITERING|Kreditering|kreditering|CREDIT NOTE|Credit Note|Credit note|credit note|', $type)"><xsl:value-of select="$txtCREDITNOTE"/></xsl:when>
    <xsl:when test="contains('|SUORAMAKSU|Suoramaksu|suoramaksu|DIREKTBETALNING|Direktbetalning|direktbetalning|DIRECT PAYMENT|Direct Payment|Direct payment|direct payment|', $type)"><xsl:value-of select="$txtDIRECTPAYMENT"/></xsl:when>
    <xsl:when test="contains('|TURVAKIELTO|Turvakielto|turvakielto|SPÄRRMARKERING|Spärrmarkering|spärrmarkering|CONFIDENTIAL|Confidential|confidential|', $type)"><xsl:value-of select="$txtCONFIDENTIAL"/></xsl:when>
    <xsl:otherwise><xsl:value-of select="normalize-space($invoiceTypeText)"/></xsl:otherwise>
  </xsl:choose>
  <xsl:variable name="code" select="normalize-space($originCode)"/>
  <xsl:if test="($code = 'Copy' or $code = 'Cancel') and normalize-space($originText)">
    <xsl:text> (</xsl:text>
    <xsl:choose>
      <xsl:when test="contains('|KOPIO|Kopio|kopio|KOPIA|Kopia|kopia|COPY|Copy|copy|', $origin)"><xsl:value-of select="$txtCOPY"/></xsl:when>
      <xsl:when test="contains('|PERUUTUS|Peruutus|peruutus|ANNULLERING|Annullering|annullering|CANCELLATION|Cancellation|cancellation|CANCEL|Cancel|cancel|', $origin)"><xsl:value-of select="$txtCANCEL"/></xsl:when>
      <xsl:otherwise><xsl:value-of select="normalize-space($originText)"/></xsl:otherwise>
    </xsl:choose>
    <xsl:text>)</xsl:text>
  </xsl:if>
</xsl:template>

<!-- Rivin tai alirivin sarakkeet; p on "" laskuriville ja "Sub" aliriville -->
<xsl:template name="OutputRow">
  <xsl:param name="p"/>
  <xsl:param name="rowClass"/>
  <tr class="{$rowClass}">
    <xsl:if test="$colArticleIdentifier">
      <td><xsl:value-of select="*[local-name() = concat($p, 'ArticleIdentifier')]"/></td>
    </xsl:if>
    <td class="ArticleName">
      <xsl:apply-templates select="*[local-name() = concat($p, 'ArticleName')]" mode="linkedText">
        <xsl:with-param name="link" select="*[local-name() = concat($p, 'ArticleInfoUrlText')]"/>
      </xsl:apply-templates>
    </td>
    <xsl:if test="$colDeliveredQuantity">
      <td class="RowAmount">
        <xsl:for-each select="*[local-name() = concat($p, 'DeliveredQuantity')]">
          <xsl:if test="position() &gt; 1"><br/></xsl:if>
          <xsl:call-template name="OutputQuantity">
            <xsl:with-param name="quantity" select="."/>
            <xsl:with-param name="unit" select="@QuantityUnitCode"/>
          </xsl:call-template>
        </xsl:for-each>
      </td>
    </xsl:if>
    <xsl:if test="$colOrderedQuantity">
      <td class="RowAmount">
        <xsl:call-template name="OutputQuantity">
          <xsl:with-param name="quantity" select="*[local-name() = concat($p, 'OrderedQuantity')]"/>
          <xsl:with-param name="unit" select="*[local-name() = concat($p, 'OrderedQuantity')]/@QuantityUnitCode"/>
        </xsl:call-template>
      </td>
    </xsl:if>
    <xsl:if test="$colConfirmedQuantity">
      <td class="RowAmount">
        <xsl:call-template name="OutputQuantity">
          <xsl:with-param name="quantity" select="*[local-name() = concat($p, 'ConfirmedQuantity')]"/>
          <xsl:with-param name="unit" select="*[local-name() = concat($p, 'ConfirmedQuantity')]/@QuantityUnitCode"/>
        </xsl:call-template>
      </td>
    </xsl:if>
    <xsl:if test="$colInvoicedQuantity">
      <td class="RowAmount">
        <xsl:for-each select="*[local-name() = concat($p, 'InvoicedQuantity')]">
          <xsl:if test="position() &gt; 1"><br/></xsl:if>
          <xsl:call-template name="OutputQuantity">
            <xsl:with-param name="quantity" select="."/>
            <xsl:with-param name="unit" select="@QuantityUnitCode"/>
          </xsl:call-template>
        </xsl:for-each>
      </td>
    </xsl:if>
    <xsl:if test="$colUnitPriceAmount">
      <td class="RowAmount">
        <xsl:call-template name="OutputUnitAmountWithoutCurrency">
          <xsl:with-param name="amount" select="*[local-name() = concat($p, 'UnitPriceAmount')]"/>
          <xsl:with-param name="unit" select="*[local-name() = concat($p, 'UnitPriceAmount')]/@UnitPriceUnitCode"/>
        </xsl:call-template>
      </td>
    </xsl:if>
    <xsl:if test="$colRowDiscount">
      <td class="RowAmount">
        <xsl:call-template name="OutputRowDiscount">
          <xsl:with-param name="p" select="$p"/>
        </xsl:call-template>
      </td>
    </xsl:if>
    <xsl:if test="$colRowVatRatePercent">
      <td class="RowAmount">
        <xsl:call-template name="OutputPercentage">
          <xsl:with-param name="percent" select="*[local-name() = concat($p, 'RowVatRatePercent')]"/>
        </xsl:call-template>
      </td>
    </xsl:if>
    <xsl:if test="$colRowVatAmount">
      <td class="RowAmount">
        <xsl:call-template name="OutputAmountWithoutCurrency">
          <xsl:with-param name="amount" select="*[local-name() = concat($p, 'RowVatAmount')]"/>
        </xsl:call-template>
      </td>
    </xsl:if>
    <xsl:if test="$colRowVatExcludedAmount">
      <td class="RowAmount">
        <xsl:call-template name="OutputAmountWithoutCurrency">
          <xsl:with-param name="amount" select="*[local-name() = concat($p, 'RowVatExcludedAmount')]"/>
        </xsl:call-template>
      </td>
    </xsl:if>
    <xsl:if test="$colRowAmount">
      <td class="RowAmount">
        <xsl:call-template name="OutputAmountWithoutCurrency">
          <xsl:with-param name="amount" select="*[local-name() = concat($p, 'RowAmount')]"/>
        </xsl:call-template>
      </td>
    </xsl:if>
  </tr>
</xsl:template>

<!-- Rivin alennus: prosentti ja määrä sekä porrasalennukset -->
<xsl:template name="OutputRowDiscount">
  <xsl:param name="p"/>
  <xsl:for-each select=". | *[local-name() = concat($p, 'RowProgressiveDiscountDetails')]">
    <xsl:variable name="discount">
      <xsl:call-template name="BuildString">
        <xsl:with-param name="first">
          <xsl:call-template name="OutputPercentage">
            <xsl:with-param name="percent" select="*[local-name() = concat($p, 'RowDiscountPercent')]"/>
          </xsl:call-template>
        </xsl:with-param>
        <xsl:with-param name="second" select="*[local-name() = concat($p, 'RowDiscountAmount')]"/>
        <xsl:with-param name="separator" select="' '"/>
      </xsl:call-template>
    </xsl:variable>
    <xsl:call-template name="OutputTextBR">
      <xsl:with-param name="text" select="$discount"/>
    </xsl:call-template>
  </xsl:for-each>
</xsl:template>

<!-- Kaksi tekstiä erottimella, kun molemmat on annettu; muuten se, joka on -->
<xsl:template name="BuildString">
  <xsl:param name="first"/>
  <xsl:param name="second"/>
  <xsl:param name="separator"/>
  <xsl:variable name="a" select="normalize-space($first)"/>
  <xsl:variable name="b" select="normalize-space($second)"/>
  <xsl:value-of select="$a"/>
  <xsl:if test="$a != '' and $b != ''"><xsl:value-of select="$separator"/></xsl:if>
  <xsl:value-of select="$b"/>
</xsl:template>

<xsl:template name="BuildCountryString">
  <xsl:param name="code"/>
  <xsl:param name="name"/>
  <xsl:call-template name="BuildString">
    <xsl:with-param name="first" select="$code"/>
    <xsl:with-param name="second" select="$name"/>
    <xsl:with-param name="separator" select="' / '"/>
  </xsl:call-template>
</xsl:template>

<!-- Otsikko ja arvo omalla rivillään, kun arvo ei ole tyhjä -->
<xsl:template name="OutputSomething">
  <xsl:param name="title"/>
  <xsl:param name="value"/>
  <xsl:if test="normalize-space($value)">
    <div class="detail">
      <span class="title"><xsl:value-of select="$title"/>: </span>
      <xsl:copy-of select="$value"/>
    </div>
  </xsl:if>
</xsl:template>

<xsl:template name="OutputCurrentTextBR">
  <xsl:call-template name="OutputTextBR">
    <xsl:with-param name="text" select="."/>
  </xsl:call-template>
</xsl:template>

<xsl:template name="OutputTextBR">
  <xsl:param name="text"/>
  <xsl:if test="normalize-space($text)">
    <xsl:value-of select="normalize-space($text)"/>
    <br/>
  </xsl:if>
</xsl:template>

<!-- Tietolohko omalla tyyliluokallaan, kun siinä on tekstiä -->
<xsl:template name="OutputDataDiv">
  <xsl:param name="className"/>
  <xsl:param name="content"/>
  <xsl:if test="normalize-space($content)">
    <div class="{$className}"><xsl:copy-of select="$content"/></div>
  </xsl:if>
</xsl:template>

<!-- Muun osapuolen tiedot; p on "AnyParty", "RowAnyParty" tai "SubRowAnyParty" -->
<xsl:template name="OutputAnyPartyDetails">
  <xsl:param name="p"/>
  <div class="AnyPartyDetails">
    <div class="title"><xsl:value-of select="*[local-name() = concat($p, 'Text')]"/></div>
    <div class="data">
      <xsl:for-each select="*[local-name() = concat($p, 'OrganisationName') or local-name() = concat($p, 'OrganisationDepartment')]">
        <xsl:call-template name="OutputCurrentTextBR"/>
      </xsl:for-each>
      <xsl:apply-templates select="*[local-name() = concat($p, 'PostalAddressDetails')]" mode="address"/>
      <xsl:call-template name="OutputTextBR">
        <xsl:with-param name="text" select="*[local-name() = concat($p, 'ContactPersonName')]"/>
      </xsl:call-template>
      <xsl:for-each select="*[local-name() = concat($p, 'CommunicationDetails')]/*">
        <xsl:call-template name="OutputCurrentTextBR"/>
      </xsl:for-each>
      <xsl:call-template name="OutputSomething">
        <xsl:with-param name="title" select="$txtPartyIdentifier"/>
        <xsl:with-param name="value" select="string(*[local-name() = concat($p, 'Identifier')])"/>
      </xsl:call-template>
      <xsl:call-template name="OutputSomething">
        <xsl:with-param name="title" select="$txtTaxCode"/>
        <xsl:with-param name="value" select="string(*[local-name() = concat($p, 'OrganisationTaxCode')])"/>
      </xsl:call-template>
      <xsl:call-template name="OutputSomething">
        <xsl:with-param name="title" select="$txtOrganisationUnitNumber"/>
        <xsl:with-param name="value" select="string(*[local-name() = concat($p, 'OrganisationUnitNumber')])"/>
      </xsl:call-template>
      <xsl:call-template name="OutputSomething">
        <xsl:with-param name="title" select="$txtSiteCode"/>
        <xsl:with-param name="value" select="string(*[local-name() = concat($p, 'SiteCode')])"/>
      </xsl:call-template>
    </div>
  </div>
</xsl:template>

<xsl:template name="OutputInvoiceAnyPartyDetails">
  <xsl:if test="AnyPartyDetails">
    <div class="AnyParties">
      <xsl:for-each select="AnyPartyDetails">
        <xsl:call-template name="OutputAnyPartyDetails">
          <xsl:with-param name="p" select="'AnyParty'"/>
        </xsl:call-template>
      </xsl:for-each>
    </div>
  </xsl:if>
</xsl:template>

<xsl:template name="OutputRowAnyPartyDetails">
  <xsl:for-each select="RowAnyPartyDetails">
    <xsl:call-template name="OutputAnyPartyDetails">
      <xsl:with-param name="p" select="'RowAnyParty'"/>
    </xsl:call-template>
  </xsl:for-each>
</xsl:template>

<xsl:template name="OutputSubRowAnyPartyDetails">
  <xsl:for-each select="SubRowAnyPartyDetails">
    <xsl:call-template name="OutputAnyPartyDetails">
      <xsl:with-param name="p" select="'SubRowAnyParty'"/>
    </xsl:call-template>
  </xsl:for-each>
</xsl:template>

<!-- Erääntyneen maksun tiedot rivillä; p on "Row" tai "SubRow" -->
<xsl:template name="OutputRowOverDuePaymentDetails">
  <xsl:param name="p"/>
  <xsl:for-each select="*[local-name() = concat($p, 'OverDuePaymentDetails')]">
    <div class="overDuePayment">
      <span class="title"><xsl:value-of select="$txtOverDuePayment"/></span>
      <xsl:call-template name="OutputSomething">
        <xsl:with-param name="title" select="$txtOriginalInvoice"/>
        <xsl:with-param name="value">
          <xsl:call-template name="BuildString">
            <xsl:with-param name="first" select="*[local-name() = concat($p, 'OriginalInvoiceIdentifier')]"/>
            <xsl:with-param name="second">
              <xsl:call-template name="OutputDate">
                <xsl:with-param name="theDate" select="*[local-name() = concat($p, 'OriginalInvoiceDate')]"/>
                <xsl:with-param name="theFormat" select="*[local-name() = concat($p, 'OriginalInvoiceDate')]/@Format"/>
              </xsl:call-template>
            </xsl:with-param>
            <xsl:with-param name="separator" select="' / '"/>
          </xsl:call-template>
        </xsl:with-param>
      </xsl:call-template>
      <xsl:call-template name="OutputSomething">
        <xsl:with-param name="title" select="$txtOriginalDueDate"/>
        <xsl:with-param name="value">
          <xsl:call-template name="OutputDate">
            <xsl:with-param name="theDate" select="*[local-name() = concat($p, 'OriginalDueDate')]"/>
            <xsl:with-param name="theFormat" select="*[local-name() = concat($p, 'OriginalDueDate')]/@Format"/>
          </xsl:call-template>
        </xsl:with-param>
      </xsl:call-template>
      <xsl:call-template name="OutputSomething">
        <xsl:with-param name="title" select="$txtOriginalInvoiceTotalAmount"/>
        <xsl:with-param name="value">
          <xsl:call-template name="OutputAmount">
            <xsl:with-param name="amount" select="*[local-name() = concat($p, 'OriginalInvoiceTotalAmount')]"/>
            <xsl:with-param name="currency" select="*[local-name() = concat($p, 'OriginalInvoiceTotalAmount')]/@AmountCurrencyIdentifier"/>
          </xsl:call-template>
        </xsl:with-param>
      </xsl:call-template>
      <xsl:call-template name="OutputSomething">
        <xsl:with-param name="title" select="$txtEpiRemittanceInfoIdentifier"/>
        <xsl:with-param name="value">
          <xsl:call-template name="OutputEpiRemittanceInfoIdentifier">
            <xsl:with-param name="erii" select="*[local-name() = concat($p, 'OriginalEpiRemittanceInfoIdentifier')]"/>
          </xsl:call-template>
        </xsl:with-param>
      </xsl:call-template>
      <xsl:call-template name="OutputSomething">
        <xsl:with-param name="title" select="$txtPaidAmount"/>
        <xsl:with-param name="value">
          <xsl:call-template name="OutputAmount">
            <xsl:with-param name="amount" select="*[local-name() = concat($p, 'PaidVatIncludedAmount')]"/>
            <xsl:with-param name="currency" select="*[local-name() = concat($p, 'PaidVatIncludedAmount')]/@AmountCurrencyIdentifier"/>
          </xsl:call-template>
        </xsl:with-param>
      </xsl:call-template>
      <xsl:call-template name="OutputSomething">
        <xsl:with-param name="title" select="$txtPaidDate"/>
        <xsl:with-param name="value">
          <xsl:call-template name="OutputDate">
            <xsl:with-param name="theDate" select="*[local-name() = concat($p, 'PaidDate')]"/>
            <xsl:with-param name="theFormat" select="*[local-name() = concat($p, 'PaidDate')]/@Format"/>
          </xsl:call-template>
        </xsl:with-param>
      </xsl:call-template>
      <xsl:call-template name="OutputSomething">
        <xsl:with-param name="title" select="$txtUnPaidAmount"/>
        <xsl:with-param name="value">
          <xsl:call-template name="OutputAmount">
            <xsl:with-param name="amount" select="*[local-name() = concat($p, 'UnPaidVatIncludedAmount')]"/>
            <xsl:with-param name="currency" select="*[local-name() = concat($p, 'UnPaidVatIncludedAmount')]/@AmountCurrencyIdentifier"/>
          </xsl:call-template>
        </xsl:with-param>
      </xsl:call-template>
      <xsl:call-template name="OutputSomething">
        <xsl:with-param name="title" select="$txtCollection"/>
        <xsl:with-param name="value">
          <xsl:call-template name="BuildString">
            <xsl:with-param name="first">
              <xsl:call-template name="OutputDate">
                <xsl:with-param name="theDate" select="*[local-name() = concat($p, 'CollectionDate')]"/>
                <xsl:with-param name="theFormat" select="*[local-name() = concat($p, 'CollectionDate')]/@Format"/>
              </xsl:call-template>
            </xsl:with-param>
            <xsl:with-param name="second">
              <xsl:call-template name="OutputAmount">
                <xsl:with-param name="amount" select="*[local-name() = concat($p, 'CollectionChargeAmount')]"/>
                <xsl:with-param name="currency" select="*[local-name() = concat($p, 'CollectionChargeAmount')]/@AmountCurrencyIdentifier"/>
              </xsl:call-template>
            </xsl:with-param>
            <xsl:with-param name="separator" select="' / '"/>
          </xsl:call-template>
        </xsl:with-param>
      </xsl:call-template>
      <xsl:call-template name="OutputSomething">
        <xsl:with-param name="title" select="$txtInterest"/>
        <xsl:with-param name="value">
          <xsl:call-template name="OutputPercentage">
            <xsl:with-param name="percent" select="*[local-name() = concat($p, 'InterestRate')]"/>
          </xsl:call-template>
          <xsl:text> </xsl:text>
          <xsl:call-template name="OutputDatePeriod">
            <xsl:with-param name="theStartDate" select="*[local-name() = concat($p, 'InterestStartDate')]"/>
            <xsl:with-param name="theStartDateFormat" select="*[local-name() = concat($p, 'InterestStartDate')]/@Format"/>
            <xsl:with-param name="theEndDate" select="*[local-name() = concat($p, 'InterestEndDate')]"/>
            <xsl:with-param name="theEndDateFormat" select="*[local-name() = concat($p, 'InterestEndDate')]/@Format"/>
          </xsl:call-template>
          <xsl:text> </xsl:text>
          <xsl:call-template name="OutputAmount">
            <xsl:with-param name="amount" select="*[local-name() = concat($p, 'InterestChargeAmount')]"/>
            <xsl:with-param name="currency" select="*[local-name() = concat($p, 'InterestChargeAmount')]/@AmountCurrencyIdentifier"/>
          </xsl:call-template>
        </xsl:with-param>
      </xsl:call-template>
    </div>
  </xsl:for-each>
</xsl:template>

<!-- Toimitustietojen sarake: otsikko ja sisältö, kun sisältöä on -->
<xsl:template name="OutputColContent">
  <xsl:param name="title"/>
  <xsl:param name="content"/>
  <xsl:if test="normalize-space($content)">
    <div class="colTitle"><xsl:value-of select="$title"/></div>
    <div class="data"><xsl:copy-of select="$content"/></div>
  </xsl:if>
</xsl:template>

<!-- Alv-luokan selite -->
<xsl:template name="OutputVatCodeText">
  <xsl:param name="code"/>
  <xsl:variable name="c" select="normalize-space($code)"/>
  <xsl:variable name="text">
    <xsl:choose>
      <xsl:when test="$c = 'AB'"><xsl:value-of select="$txtVatCodeAB"/></xsl:when>
      <xsl:when test="$c = 'AE'"><xsl:value-of select="$txtVatCodeAE"/></xsl:when>
      <xsl:when test="$c = 'E'"><xsl:value-of select="$txtVatCodeE"/></xsl:when>
      <xsl:when test="$c = 'G'"><xsl:value-of select="$txtVatCodeG"/></xsl:when>
      <xsl:when test="$c = 'O'"><xsl:value-of select="$txtVatCodeO"/></xsl:when>
      <xsl:when test="$c = 'S'"><xsl:value-of select="$txtVatCodeS"/></xsl:when>
      <xsl:when test="$c = 'Z'"><xsl:value-of select="$txtVatCodeZ"/></xsl:when>
      <xsl:when test="$c = 'ZEG'"><xsl:value-of select="$txtVatCodeZEG"/></xsl:when>
      <xsl:when test="$c = 'ZES'"><xsl:value-of select="$txtVatCodeZES"/></xsl:when>
    </xsl:choose>
  </xsl:variable>
  <xsl:if test="$text != ''">
    <div class="VatCodeText"><xsl:value-of select="$text"/></div>
  </xsl:if>
</xsl:template>

<!-- Otsikko ja arvo yläosan oikean puolen taulukossa, kun arvo ei ole tyhjä -->
<xsl:template name="OutputTitleDataRow">
  <xsl:param name="title"/>
  <xsl:param name="data"/>
  <xsl:param name="class"/>
  <xsl:if test="normalize-space($data)">
    <tr>
      <td class="title"><xsl:value-of select="$title"/></td>
      <td class="{normalize-space(concat('data ', $class))}"><xsl:copy-of select="$data"/></td>
    </tr>
  </xsl:if>
</xsl:template>

<xsl:template name="OutputTitleDataRowSeparator">
  <tr class="separator"><td colspan="2">&#160;</td></tr>
</xsl:template>

<!-- Määrittelytiedot: otsikko ja arvo -->
<xsl:template name="OutputDefinitionDetails">
  <xsl:param name="details"/>
  <xsl:if test="$details">
    <div class="DefinitionDetails">
      <table>
        <xsl:for-each select="$details">
          <tr>
            <td class="title"><xsl:value-of select="*[1]"/></td>
            <td>
              <xsl:value-of select="*[2]"/>
              <xsl:if test="normalize-space(*[2]/@QuantityUnitCode)">
                <xsl:value-of select="concat(' ', *[2]/@QuantityUnitCode)"/>
              </xsl:if>
            </td>
          </tr>
        </xsl:for-each>
      </table>
    </div>
  </xsl:if>
</xsl:template>

<!-- Laskurivi: sarakkeet, lisätiedot, vapaat tekstit ja muut osapuolet -->
<xsl:template name="OutputInvoiceRow">
  <xsl:call-template name="OutputRow">
    <xsl:with-param name="p" select="''"/>
    <xsl:with-param name="rowClass" select="'InvoiceRow'"/>
  </xsl:call-template>
  <xsl:apply-templates select="." mode="rowExtras">
    <xsl:with-param name="p" select="''"/>
    <xsl:with-param name="rowClass" select="'InvoiceRow'"/>
  </xsl:apply-templates>
</xsl:template>

<xsl:template name="OutputSubInvoiceRows">
  <xsl:for-each select="SubInvoiceRow">
    <xsl:call-template name="OutputRow">
      <xsl:with-param name="p" select="'Sub'"/>
      <xsl:with-param name="rowClass" select="'SubInvoiceRow'"/>
    </xsl:call-template>
    <xsl:apply-templates select="." mode="rowExtras">
      <xsl:with-param name="p" select="'Sub'"/>
      <xsl:with-param name="rowClass" select="'SubInvoiceRow'"/>
    </xsl:apply-templates>
  </xsl:for-each>
</xsl:template>

<xsl:template match="InvoiceRow | SubInvoiceRow" mode="rowExtras">
  <xsl:param name="p"/>
  <xsl:param name="rowClass"/>
  <xsl:variable name="details">
    <xsl:apply-templates select="." mode="rowDetails">
      <xsl:with-param name="p" select="$p"/>
    </xsl:apply-templates>
  </xsl:variable>
  <xsl:if test="normalize-space($details)">
    <tr class="{$rowClass} details"><td colspan="{$colCount}"><xsl:copy-of select="$details"/></td></tr>
  </xsl:if>
  <xsl:if test="*[local-name() = concat($p, 'RowFreeText')][normalize-space()]">
    <tr class="{$rowClass} freeText">
      <td colspan="{$colCount}">
        <xsl:for-each select="*[local-name() = concat($p, 'RowFreeText')]">
          <xsl:call-template name="OutputCurrentTextBR"/>
        </xsl:for-each>
      </td>
    </tr>
  </xsl:if>
  <xsl:variable name="parties">
    <xsl:choose>
      <xsl:when test="$p = 'Sub'"><xsl:call-template name="OutputSubRowAnyPartyDetails"/></xsl:when>
      <xsl:otherwise><xsl:call-template name="OutputRowAnyPartyDetails"/></xsl:otherwise>
    </xsl:choose>
  </xsl:variable>
  <xsl:if test="normalize-space($parties)">
    <tr class="{$rowClass} AnyPartyDetails"><td colspan="{$colCount}"><xsl:copy-of select="$parties"/></td></tr>
  </xsl:if>
</xsl:template>

<!-- Rivin lisätiedot otsikkoineen -->
<xsl:template match="InvoiceRow | SubInvoiceRow" mode="rowDetails">
  <xsl:param name="p"/>
  <xsl:variable name="delivery" select="*[local-name() = concat($p, 'RowDeliveryDetails')]"/>
  <xsl:variable name="d" select="concat($p, 'Row')"/>
  <xsl:call-template name="OutputSomething">
    <xsl:with-param name="title" select="$txtBuyerArticleIdentifier"/>
    <xsl:with-param name="value" select="string(*[local-name() = concat($p, 'BuyerArticleIdentifier')])"/>
  </xsl:call-template>
  <xsl:call-template name="OutputSomething">
    <xsl:with-param name="title" select="$txtEanCode"/>
    <xsl:with-param name="value" select="string(*[local-name() = concat($p, 'EanCode')])"/>
  </xsl:call-template>
  <xsl:call-template name="OutputSomething">
    <xsl:with-param name="title" select="$txtArticleGroupIdentifier"/>
    <xsl:with-param name="value" select="string(*[local-name() = concat($p, 'ArticleGroupIdentifier')])"/>
  </xsl:call-template>
  <xsl:call-template name="OutputSomething">
    <xsl:with-param name="title" select="$txtSerialNumberIdentifier"/>
    <xsl:with-param name="value" select="string(*[local-name() = concat($p, 'SerialNumberIdentifier')])"/>
  </xsl:call-template>
  <xsl:call-template name="OutputSomething">
    <xsl:with-param name="title" select="$txtRegistrationNumberIdentifier"/>
    <xsl:with-param name="value" select="string(*[local-name() = concat($d, 'RegistrationNumberIdentifier')])"/>
  </xsl:call-template>
  <xsl:call-template name="OutputSomething">
    <xsl:with-param name="title" select="$txtRowIdentifier"/>
    <xsl:with-param name="value">
      <xsl:apply-templates select="*[local-name() = concat($d, 'Identifier')]" mode="linkedText">
        <xsl:with-param name="link" select="*[local-name() = concat($d, 'IdentifierUrlText')]"/>
      </xsl:apply-templates>
    </xsl:with-param>
  </xsl:call-template>
  <xsl:call-template name="OutputSomething">
    <xsl:with-param name="title" select="$txtRowIdentifierDate"/>
    <xsl:with-param name="value">
      <xsl:call-template name="OutputDate">
        <xsl:with-param name="theDate" select="*[local-name() = concat($d, 'IdentifierDate')]"/>
        <xsl:with-param name="theFormat" select="*[local-name() = concat($d, 'IdentifierDate')]/@Format"/>
      </xsl:call-template>
    </xsl:with-param>
  </xsl:call-template>
  <xsl:call-template name="OutputSomething">
    <xsl:with-param name="title" select="$txtOrderConfirmationIdentifier"/>
    <xsl:with-param name="value" select="string(*[local-name() = concat($d, 'OrderConfirmationIdentifier')])"/>
  </xsl:call-template>
  <xsl:call-template name="OutputSomething">
    <xsl:with-param name="title" select="$txtRowDeliveryDates"/>
    <xsl:with-param name="value">
      <xsl:call-template name="OutputDatePeriod">
        <xsl:with-param name="theDate" select="*[local-name() = concat($d, 'DeliveryDate')]"/>
        <xsl:with-param name="theDateFormat" select="*[local-name() = concat($d, 'DeliveryDate')]/@Format"/>
        <xsl:with-param name="theStartDate" select="*[local-name() = concat($p, 'StartDate')]"/>
        <xsl:with-param name="theStartDateFormat" select="*[local-name() = concat($p, 'StartDate')]/@Format"/>
        <xsl:with-param name="theEndDate" select="*[local-name() = concat($p, 'EndDate')]"/>
        <xsl:with-param name="theEndDateFormat" select="*[local-name() = concat($p, 'EndDate')]/@Format"/>
      </xsl:call-template>
    </xsl:with-param>
  </xsl:call-template>
  <xsl:call-template name="OutputSomething">
    <xsl:with-param name="title" select="$txtRowDeliveryIdentifier"/>
    <xsl:with-param name="value">
      <xsl:apply-templates select="*[local-name() = concat($d, 'DeliveryIdentifier')]" mode="linkedText">
        <xsl:with-param name="link" select="*[local-name() = concat($d, 'DeliveryIdentifierUrlText')]"/>
      </xsl:apply-templates>
    </xsl:with-param>
  </xsl:call-template>
  <xsl:call-template name="OutputSomething">
    <xsl:with-param name="title" select="$txtRowQuotationIdentifier"/>
    <xsl:with-param name="value">
      <xsl:apply-templates select="*[local-name() = concat($d, 'QuotationIdentifier')]" mode="linkedText">
        <xsl:with-param name="link" select="*[local-name() = concat($d, 'QuotationIdentifierUrlText')]"/>
      </xsl:apply-templates>
    </xsl:with-param>
  </xsl:call-template>
  <xsl:call-template name="OutputSomething">
    <xsl:with-param name="title" select="$txtAgreementIdentifier"/>
    <xsl:with-param name="value">
      <xsl:apply-templates select="*[local-name() = concat($d, 'AgreementIdentifier')]" mode="linkedText">
        <xsl:with-param name="link" select="*[local-name() = concat($d, 'AgreementIdentifierUrlText')]"/>
      </xsl:apply-templates>
    </xsl:with-param>
  </xsl:call-template>
  <xsl:call-template name="OutputSomething">
    <xsl:with-param name="title" select="$txtRequestOfQuotationIdentifier"/>
    <xsl:with-param name="value">
      <xsl:apply-templates select="*[local-name() = concat($d, 'RequestOfQuotationIdentifier')]" mode="linkedText">
        <xsl:with-param name="link" select="*[local-name() = concat($d, 'RequestOfQuotationIdentifierUrlText')]"/>
      </xsl:apply-templates>
    </xsl:with-param>
  </xsl:call-template>
  <xsl:call-template name="OutputSomething">
    <xsl:with-param name="title" select="$txtPriceListIdentifier"/>
    <xsl:with-param name="value">
      <xsl:apply-templates select="*[local-name() = concat($d, 'PriceListIdentifier')]" mode="linkedText">
        <xsl:with-param name="link" select="*[local-name() = concat($d, 'PriceListIdentifierUrlText')]"/>
      </xsl:apply-templates>
    </xsl:with-param>
  </xsl:call-template>
  <xsl:call-template name="OutputSomething">
    <xsl:with-param name="title" select="$txtProjectReferenceIdentifier"/>
    <xsl:with-param name="value" select="string(*[local-name() = concat($d, 'ProjectReferenceIdentifier')])"/>
  </xsl:call-template>
  <xsl:call-template name="OutputSomething">
    <xsl:with-param name="title" select="$txtOriginalInvoice"/>
    <xsl:with-param name="value" select="string(*[local-name() = concat($p, 'OriginalInvoiceNumber')])"/>
  </xsl:call-template>
  <xsl:call-template name="OutputSomething">
    <xsl:with-param name="title" select="$txtOrdererName"/>
    <xsl:with-param name="value" select="string(*[local-name() = concat($d, 'OrdererName')])"/>
  </xsl:call-template>
  <xsl:call-template name="OutputSomething">
    <xsl:with-param name="title" select="$txtSalesPersonName"/>
    <xsl:with-param name="value" select="string(*[local-name() = concat($d, 'SalesPersonName')])"/>
  </xsl:call-template>
  <xsl:call-template name="OutputSomething">
    <xsl:with-param name="title" select="$txtUsedQuantity"/>
    <xsl:with-param name="value">
      <xsl:call-template name="OutputQuantity">
        <xsl:with-param name="quantity" select="*[local-name() = concat($d, 'UsedQuantity')]"/>
        <xsl:with-param name="unit" select="*[local-name() = concat($d, 'UsedQuantity')]/@QuantityUnitCode"/>
      </xsl:call-template>
    </xsl:with-param>
  </xsl:call-template>
  <xsl:call-template name="OutputSomething">
    <xsl:with-param name="title" select="$txtMeterReadingDates"/>
    <xsl:with-param name="value">
      <xsl:call-template name="OutputDatePeriod">
        <xsl:with-param name="theStartDate" select="*[local-name() = concat($d, 'PreviousMeterReadingDate')]"/>
        <xsl:with-param name="theStartDateFormat" select="*[local-name() = concat($d, 'PreviousMeterReadingDate')]/@Format"/>
        <xsl:with-param name="theEndDate" select="*[local-name() = concat($d, 'LatestMeterReadingDate')]"/>
        <xsl:with-param name="theEndDateFormat" select="*[local-name() = concat($d, 'LatestMeterReadingDate')]/@Format"/>
      </xsl:call-template>
    </xsl:with-param>
  </xsl:call-template>
  <xsl:call-template name="OutputSomething">
    <xsl:with-param name="title" select="$txtCalculatedQuantity"/>
    <xsl:with-param name="value">
      <xsl:call-template name="OutputQuantity">
        <xsl:with-param name="quantity" select="*[local-name() = concat($d, 'CalculatedQuantity')]"/>
        <xsl:with-param name="unit" select="*[local-name() = concat($d, 'CalculatedQuantity')]/@QuantityUnitCode"/>
      </xsl:call-template>
    </xsl:with-param>
  </xsl:call-template>
  <xsl:call-template name="OutputSomething">
    <xsl:with-param name="title" select="$txtAveragePriceAmount"/>
    <xsl:with-param name="value">
      <xsl:call-template name="OutputAmount">
        <xsl:with-param name="amount" select="*[local-name() = concat($d, 'AveragePriceAmount')]"/>
        <xsl:with-param name="currency" select="*[local-name() = concat($d, 'AveragePriceAmount')]/@AmountCurrencyIdentifier"/>
      </xsl:call-template>
    </xsl:with-param>
  </xsl:call-template>
  <xsl:call-template name="OutputSomething">
    <xsl:with-param name="title" select="$txtRowDiscountType"/>
    <xsl:with-param name="value" select="string(*[local-name() = concat($d, 'DiscountTypeText')])"/>
  </xsl:call-template>
  <xsl:call-template name="OutputVatCodeText">
    <xsl:with-param name="code" select="*[local-name() = concat($d, 'VatCode')]"/>
  </xsl:call-template>
  <xsl:call-template name="OutputSomething">
    <xsl:with-param name="title" select="$txtProposedAccountIdentifier"/>
    <xsl:with-param name="value">
      <xsl:call-template name="BuildString">
        <xsl:with-param name="first">
          <xsl:call-template name="BuildString">
            <xsl:with-param name="first" select="*[local-name() = concat($d, 'ShortProposedAccountIdentifier')]"/>
            <xsl:with-param name="second" select="*[local-name() = concat($d, 'NormalProposedAccountIdentifier')]"/>
            <xsl:with-param name="separator" select="', '"/>
          </xsl:call-template>
        </xsl:with-param>
        <xsl:with-param name="second">
          <xsl:call-template name="BuildString">
            <xsl:with-param name="first" select="*[local-name() = concat($d, 'ProposedAccountText')]"/>
            <xsl:with-param name="second" select="*[local-name() = concat($d, 'AccountDimensionText')]"/>
            <xsl:with-param name="separator" select="', '"/>
          </xsl:call-template>
        </xsl:with-param>
        <xsl:with-param name="separator" select="', '"/>
      </xsl:call-template>
    </xsl:with-param>
  </xsl:call-template>
  <xsl:call-template name="OutputSomething">
    <xsl:with-param name="title" select="$txtSellerAccountText"/>
    <xsl:with-param name="value" select="string(*[local-name() = concat($d, 'SellerAccountText')])"/>
  </xsl:call-template>
  <xsl:if test="$delivery">
    <xsl:call-template name="OutputSomething">
      <xsl:with-param name="title" select="$txtTerminalAddress"/>
      <xsl:with-param name="value" select="string($delivery/*[local-name() = concat($d, 'TerminalAddressText')])"/>
    </xsl:call-template>
    <xsl:call-template name="OutputSomething">
      <xsl:with-param name="title" select="$txtWaybillIdentifier"/>
      <xsl:with-param name="value" select="string($delivery/*[local-name() = concat($d, 'WaybillIdentifier')])"/>
    </xsl:call-template>
    <xsl:call-template name="OutputSomething">
      <xsl:with-param name="title" select="$txtDeliveryNoteIdentifier"/>
      <xsl:with-param name="value" select="string($delivery/*[local-name() = concat($d, 'DeliveryNoteIdentifier')])"/>
    </xsl:call-template>
    <xsl:call-template name="OutputSomething">
      <xsl:with-param name="title" select="$txtDeliverer"/>
      <xsl:with-param name="value">
        <xsl:for-each select="$delivery/*[local-name() = concat($d, 'DelivererName')][normalize-space()]">
          <xsl:if test="position() &gt; 1">, </xsl:if>
          <xsl:value-of select="normalize-space(.)"/>
        </xsl:for-each>
        <xsl:text> </xsl:text>
        <xsl:call-template name="BuildCountryString">
          <xsl:with-param name="code" select="$delivery/*[local-name() = concat($d, 'DelivererCountryCode')]"/>
          <xsl:with-param name="name" select="$delivery/*[local-name() = concat($d, 'DelivererCountryName')]"/>
        </xsl:call-template>
      </xsl:with-param>
    </xsl:call-template>
    <xsl:call-template name="OutputSomething">
      <xsl:with-param name="title" select="$txtManufacturer"/>
      <xsl:with-param name="value">
        <xsl:for-each select="$delivery/*[local-name() = concat($d, 'ManufacturerName')][normalize-space()]">
          <xsl:if test="position() &gt; 1">, </xsl:if>
          <xsl:value-of select="normalize-space(.)"/>
        </xsl:for-each>
        <xsl:text> </xsl:text>
        <xsl:call-template name="BuildCountryString">
          <xsl:with-param name="code" select="$delivery/*[local-name() = concat($d, 'ManufacturerCountryCode')]"/>
          <xsl:with-param name="name" select="$delivery/*[local-name() = concat($d, 'ManufacturerCountryName')]"/>
        </xsl:call-template>
      </xsl:with-param>
    </xsl:call-template>
    <xsl:call-template name="OutputSomething">
      <xsl:with-param name="title" select="$txtCountryOfOrigin"/>
      <xsl:with-param name="value" select="string($delivery/*[local-name() = concat($d, 'CountryOfOrigin')])"/>
    </xsl:call-template>
  </xsl:if>
  <xsl:call-template name="OutputDefinitionDetails">
    <xsl:with-param name="details" select="*[local-name() = concat($d, 'DefinitionDetails')]"/>
  </xsl:call-template>
  <xsl:call-template name="OutputRowOverDuePaymentDetails">
    <xsl:with-param name="p" select="$d"/>
  </xsl:call-template>
</xsl:template>

</xsl:stylesheet>
